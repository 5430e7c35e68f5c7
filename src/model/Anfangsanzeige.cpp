/*
 * Computes the first display from the saved values in a fixed order: dose positions first, then
 * the evaluation of the doses they select, then the stocks, which need the elapsed days from that
 * evaluation.
 */
#include "Anfangsanzeige.h"

#include "Dosis.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace kapsolin {

AnfangsanzeigeErgebnis Anfangsanzeige(const GespeicherteWerte& werte, Datumswert heute) {
    AnfangsanzeigeErgebnis ergebnis{};
    std::array<std::string, AnzahlZeilen> gewaehlteDosen;
    for (std::size_t i = 0; i < AnzahlZeilen; ++i) {
        // A saved text outside the list, say "5 tgl.", gives position 0, so the evaluation below
        // sees the entry for no dose.
        const int position = DosisIndex(werte.Zeilen[i].Einnahme);
        ergebnis.DosisPositionen[i] = position;
        gewaehlteDosen[i] = Dosisliste[static_cast<std::size_t>(position)];
    }
    ergebnis.Auswertung = Auswertung(werte.LetztesDatum, heute, 0.0, gewaehlteDosen);
    ergebnis.Zeilen = VorraeteAnpassen(werte.Zeilen, ergebnis.Auswertung.TageVergangen, heute);
    // An unknown saving date matters only if some row has a name; an empty list has no stock to
    // bring up to date.
    ergebnis.VorraeteNichtAngepasst =
        !ergebnis.Auswertung.SpeicherdatumBekannt &&
        std::any_of(werte.Zeilen.begin(), werte.Zeilen.end(),
                    [](const GespeicherteZeile& zeile) { return !zeile.Medikament.empty(); });
    return ergebnis;
}

} // namespace kapsolin
