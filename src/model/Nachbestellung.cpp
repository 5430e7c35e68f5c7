#include "Nachbestellung.h"

#include "Dosis.h"
#include "Vorratsrechnung.h"

#include <algorithm>

namespace kapsolin {

namespace {

// A dose as pieces a tablet is broken into and pieces taken a day.
struct Stuecke {
    std::int64_t JeTablette;
    std::int64_t JeTag;
};

std::optional<Stuecke> StueckeDerDosis(std::string_view dosis) {
    switch (DosisIndex(dosis)) {
    case 1:
        return Stuecke{4, 1};
    case 2:
        return Stuecke{2, 1};
    case 3:
        return Stuecke{1, 1};
    case 4:
        return Stuecke{1, 2};
    case 5:
        return Stuecke{1, 3};
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<std::int64_t> FehlendeTabletten(std::string_view vorrat, std::string_view dosis,
                                              std::int32_t tageVergangen, std::int32_t tage) {
    const std::optional<Stuecke> stuecke = StueckeDerDosis(dosis);
    if (!stuecke) {
        return std::nullopt;
    }
    // 64 bits hold every product of 32-bit stocks and days with these small factors.
    const std::int64_t angebrochen = tageVergangen % stuecke->JeTablette;
    const std::int64_t vorhanden =
        std::max<std::int64_t>(0, TextZuZahl(vorrat) * stuecke->JeTablette - angebrochen);
    const std::int64_t fehlen = std::int64_t{tage} * stuecke->JeTag - vorhanden;
    if (fehlen <= 0) {
        return 0;
    }
    return (fehlen + stuecke->JeTablette - 1) / stuecke->JeTablette;
}

} // namespace kapsolin
