/*
 * Works out what each row shows after some days have passed: remaining stock, days of supply,
 * run-out date and light. The deduction starts from the saved text, so once VorraeteUebernehmen
 * has written the new stocks back, passing the same days in again would deduct them twice.
 */
#include "VorratAnpassen.h"

#include "Dosis.h"
#include "Vorratsrechnung.h"

#include <cstddef>

namespace kapsolin {

namespace {

// A negative reach is red as well; 8 and 30 days give yellow, 31 gives green.
Ampelfarbe AmpelfarbeFuer(std::int64_t reichweite) {
    if (reichweite <= RotBisTage) {
        return Ampelfarbe::clRed;
    }
    return reichweite <= GelbBisTage ? Ampelfarbe::clYellow : Ampelfarbe::clGreen;
}

} // namespace

ZeilenAnzeige VorratAnpassen(const GespeicherteZeile& zeile, std::int32_t tageVergangen,
                             Datumswert heute) {
    if (zeile.Medikament.empty()) {
        return {.Gefuellt = false,
                .Vorrat = {},
                .Tage = {},
                .Datum = {},
                .Farbe = Ampelfarbe::clDefault,
                .TageZahl = 0};
    }
    const Dosis& dosis = DosisFuer(zeile.Einnahme);
    const std::int32_t vorrat = VorratNachTagen(TextZuZahl(zeile.Vorrat), dosis, tageVergangen);
    // The stock is already reduced here; the days count again for the broken tablet alone. Ten
    // tablets at half a day leave 9 after 3 days, lasting 18 - 1 = 17 days.
    const std::int64_t reichweite = ReichweiteTageGenau(vorrat, dosis, tageVergangen);
    return {.Gefuellt = true,
            .Vorrat = DezimalText(vorrat),
            .Tage = DezimalText(reichweite),
            .Datum = DatumText(TageAddieren(heute, reichweite)),
            .Farbe = AmpelfarbeFuer(reichweite),
            .TageZahl = reichweite};
}

std::array<ZeilenAnzeige, AnzahlZeilen>
VorraeteAnpassen(const std::array<GespeicherteZeile, AnzahlZeilen>& zeilen,
                 std::int32_t tageVergangen, Datumswert heute) {
    std::array<ZeilenAnzeige, AnzahlZeilen> anzeigen;
    for (std::size_t i = 0; i < AnzahlZeilen; ++i) {
        anzeigen[i] = VorratAnpassen(zeilen[i], tageVergangen, heute);
    }
    return anzeigen;
}

void VorraeteUebernehmen(std::array<GespeicherteZeile, AnzahlZeilen>& zeilen,
                         const std::array<ZeilenAnzeige, AnzahlZeilen>& anzeigen) {
    for (std::size_t i = 0; i < AnzahlZeilen; ++i) {
        // An unnamed row carries an empty Vorrat, which would wipe its saved text.
        if (anzeigen[i].Gefuellt) {
            zeilen[i].Vorrat = anzeigen[i].Vorrat;
        }
    }
}

} // namespace kapsolin
