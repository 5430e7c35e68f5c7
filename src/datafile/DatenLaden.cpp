#include "BlockweiseLesen.h"
#include "Datendatei.h"
#include "Zeilenleser.h"

namespace kapsolin {

DateiErgebnis DatenLaden(const std::string& iniPfad, GespeicherteWerte& werte) {
    Zeilenleser leser(werte);
    DateiErgebnis ergebnis = BlockweiseLesen(
        iniPfad, [&leser](std::string_view block) { return leser.Verarbeite(block); });
    if (ergebnis.Erledigt()) {
        leser.Abschliessen();
    }
    return ergebnis;
}

} // namespace kapsolin
