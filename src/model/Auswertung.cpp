#include "Auswertung.h"

#include "Dosis.h"
#include "Vorratsrechnung.h"

#include <algorithm>

namespace kapsolin {

namespace {

std::int32_t SpeicherintervallFuer(const std::array<std::string, AnzahlZeilen>& dosen) {
    const auto gewaehlt = [&dosen](std::string_view dosis) {
        return std::find(dosen.begin(), dosen.end(), dosis) != dosen.end();
    };
    // A quarter tablet wins over a half tablet.
    if (gewaehlt(DosisViertel)) {
        return 4;
    }
    return gewaehlt(DosisHalb) ? 2 : 1;
}

std::string SpeicherhinweisFuer(std::int32_t tageBisSpeichern) {
    if (tageBisSpeichern <= 0) {
        return "(optimaler Zeitpunkt: heute)";
    }
    if (tageBisSpeichern == 1) {
        return "(optimaler Zeitpunkt: morgen)";
    }
    return "(optimaler Zeitpunkt: in " + DezimalText(tageBisSpeichern) + " Tagen)";
}

} // namespace

AuswertungsErgebnis Auswertung(std::string_view letztesDatum, Datumswert heute,
                               Datumswert bisherigesSpeicherdatum,
                               const std::array<std::string, AnzahlZeilen>& gewaehlteDosen) {
    AuswertungsErgebnis ergebnis{};
    const auto gelesen = DatumLesen(letztesDatum);
    ergebnis.SpeicherdatumBekannt = gelesen.has_value();
    if (gelesen) {
        ergebnis.Speicherdatum = *gelesen;
    } else {
        // An empty text keeps the previous date; any other non-date reads as the date value 0.
        ergebnis.Speicherdatum = letztesDatum.empty() ? bisherigesSpeicherdatum : 0.0;
    }
    // Without a known saving date every elapsed day would be a guess: deduct nothing.
    ergebnis.TageVergangen = gelesen ? TageZwischen(heute, *gelesen) : 0;
    ergebnis.TageText = DezimalText(ergebnis.TageVergangen);

    ergebnis.Speicherintervall = SpeicherintervallFuer(gewaehlteDosen);
    const std::int32_t rest = ergebnis.TageVergangen % ergebnis.Speicherintervall;
    ergebnis.Speicherampel = rest == 0 ? Ampelfarbe::clGreen : Ampelfarbe::clRed;
    ergebnis.TageBisSpeichern = rest == 0 ? 0 : ergebnis.Speicherintervall - rest;
    ergebnis.Speicherhinweis = SpeicherhinweisFuer(ergebnis.TageBisSpeichern);
    return ergebnis;
}

} // namespace kapsolin
