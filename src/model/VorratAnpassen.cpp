#include "VorratAnpassen.h"

#include "Vorratsrechnung.h"

namespace kapsolin {

namespace {

Ampelfarbe AmpelfarbeFuer(std::int32_t reichweite) {
    if (reichweite <= 7) {
        return Ampelfarbe::clRed;
    }
    return reichweite <= 30 ? Ampelfarbe::clYellow : Ampelfarbe::clGreen;
}

} // namespace

ZeilenAnzeige VorratAnpassen(const GespeicherteZeile& zeile, std::int32_t tageVergangen,
                             Datumswert heute) {
    if (zeile.Medikament.empty()) {
        return {.Gefuellt = false,
                .Vorrat = {},
                .Tage = {},
                .Datum = {},
                .Farbe = Ampelfarbe::clDefault};
    }
    std::string vorrat = DezimalText(VorratNachTagen(zeile.Vorrat, zeile.Einnahme, tageVergangen));
    const std::int32_t reichweite = ReichweiteTage(vorrat, zeile.Einnahme, tageVergangen);
    return {.Gefuellt = true,
            .Vorrat = std::move(vorrat),
            .Tage = DezimalText(reichweite),
            .Datum = DatumText(TageAddieren(heute, reichweite)),
            .Farbe = AmpelfarbeFuer(reichweite)};
}

} // namespace kapsolin
