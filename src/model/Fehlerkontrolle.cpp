#include "Fehlerkontrolle.h"

#include "Dosis.h"
#include "Vorratsrechnung.h"

namespace kapsolin {

std::string Eingabefehler(const std::array<GespeicherteZeile, AnzahlZeilen>& zeilen) {
    std::string fehler;
    for (const GespeicherteZeile& zeile : zeilen) {
        if (zeile.Medikament.empty()) {
            continue;
        }
        // A list with nothing selected would save the row without a dose, which then reads as
        // a stock of 0: as wrong as "wählen".
        if (zeile.Einnahme.empty() || zeile.Einnahme == DosisWaehlen) {
            fehler += "Keine Dosis f\xC3\xBCr " + zeile.Medikament + " gew\xC3\xA4hlt\r\n";
        }
        const GeleseneZahl vorrat = ZahlLesen(zeile.Vorrat);
        // Kept, such a stock would come back wrapped around: as a different number.
        if (vorrat.Ausserhalb) {
            fehler += "Vorrat von " + zeile.Medikament + " ist zu gro\xC3\x9F\r\n";
        } else if (vorrat.Zahl.value_or(0) == 0) {
            fehler += "Kein g\xC3\xBCltiger Vorrat f\xC3\xBCr " + zeile.Medikament +
                      " gew\xC3\xA4hlt\r\n";
        }
    }
    return fehler;
}

} // namespace kapsolin
