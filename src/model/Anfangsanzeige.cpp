#include "Anfangsanzeige.h"

#include "Dosis.h"

#include <cstddef>
#include <string>

namespace kapsolin {

AnfangsanzeigeErgebnis Anfangsanzeige(const GespeicherteWerte& werte, Datumswert heute) {
    AnfangsanzeigeErgebnis ergebnis{};
    std::array<std::string, AnzahlZeilen> gewaehlteDosen;
    for (std::size_t i = 0; i < AnzahlZeilen; ++i) {
        const int position = DosisIndex(werte.Zeilen[i].Einnahme);
        ergebnis.DosisPositionen[i] = position;
        gewaehlteDosen[i] = Dosisliste[static_cast<std::size_t>(position)];
    }
    ergebnis.Auswertung = Auswertung(werte.LetztesDatum, heute, 0.0, gewaehlteDosen);
    ergebnis.Zeilen = VorraeteAnpassen(werte.Zeilen, ergebnis.Auswertung.TageVergangen, heute);
    return ergebnis;
}

} // namespace kapsolin
