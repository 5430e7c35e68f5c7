/*
 * Feeds each block of the data file to the line reader and, on request, keeps the bytes for
 * DateistandPruefen to compare later.
 */
#include "BlockweiseLesen.h"
#include "Datendatei.h"
#include "Zeilenleser.h"

namespace kapsolin {

DateiErgebnis DatenLaden(const std::string& iniPfad, GespeicherteWerte& werte, Dateistand* stand) {
    Zeilenleser leser(werte);
    std::string gelesen;
    DateiErgebnis ergebnis = BlockweiseLesen(iniPfad, [&](std::string_view block) {
        if (stand != nullptr) {
            gelesen += block;
        }
        return leser.Verarbeite(block);
    });
    // A last line without a line end counts only after a read that did not fail: cut short, it
    // must set nothing.
    if (ergebnis.Erledigt()) {
        leser.Abschliessen();
    }
    if (stand != nullptr) {
        stand->Vorhanden = ergebnis.Status != DateiStatus::NichtVorhanden;
        stand->Daten = Datenteil(gelesen);
    }
    return ergebnis;
}

} // namespace kapsolin
