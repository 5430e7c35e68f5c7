#include "Fehlerkontrolle.h"

#include "Dosis.h"
#include "Vorratsrechnung.h"
#include "Zeichensatz.h"

namespace kapsolin {

std::string Eingabefehler(const std::array<GespeicherteZeile, AnzahlZeilen>& zeilen) {
    std::string fehler;
    for (const GespeicherteZeile& zeile : zeilen) {
        if (zeile.Medikament.empty()) {
            continue;
        }
        const std::string name = AnzeigeText(zeile.Medikament);
        // A list with nothing selected would save the row without a dose, which then reads as
        // a stock of 0: as wrong as "wählen".
        if (zeile.Einnahme.empty() || zeile.Einnahme == DosisWaehlen) {
            fehler += "Keine Dosis f\xC3\xBCr " + name + " gew\xC3\xA4hlt\r\n";
        }
        const GeleseneZahl vorrat = ZahlLesen(zeile.Vorrat);
        // Kept, such a stock would come back wrapped around: as a different number.
        if (vorrat.Ausserhalb) {
            fehler += "Vorrat von " + name + " ist zu gro\xC3\x9F\r\n";
        } else if (vorrat.Zahl.value_or(0) == 0) {
            fehler += "Kein g\xC3\xBCltiger Vorrat f\xC3\xBCr " + name + " gew\xC3\xA4hlt\r\n";
        }
    }
    return fehler;
}

} // namespace kapsolin
