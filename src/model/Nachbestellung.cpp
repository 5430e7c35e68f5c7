#include "Nachbestellung.h"

#include "Dosis.h"
#include "Vorratsrechnung.h"

#include <algorithm>

namespace kapsolin {

bool Nachbestellen(Ampelfarbe licht) {
    return licht == Ampelfarbe::clRed || licht == Ampelfarbe::clYellow;
}

std::optional<std::int64_t> FehlendeTabletten(std::string_view vorrat, std::string_view dosis,
                                              std::int32_t tageVergangen, std::int32_t tage) {
    // Counted in pieces: a tablet is broken into `Nenner` pieces, `Zaehler` pieces go a day.
    const Bruch& proTag = DosisFuer(dosis).TablettenProTag;
    if (proTag.Zaehler == 0) {
        return std::nullopt;
    }
    const std::int64_t jeTablette = proTag.Nenner;
    // 64 bits hold every product of 32-bit stocks and days with these small factors.
    const std::int64_t angebrochen = tageVergangen % jeTablette;
    const std::int64_t vorhanden =
        std::max<std::int64_t>(0, TextZuZahl(vorrat) * jeTablette - angebrochen);
    const std::int64_t fehlen = std::int64_t{tage} * proTag.Zaehler - vorhanden;
    if (fehlen <= 0) {
        return 0;
    }
    return (fehlen + jeTablette - 1) / jeTablette;
}

} // namespace kapsolin
