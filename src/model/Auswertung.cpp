#include "Auswertung.h"

#include "Dosis.h"
#include "Vorratsrechnung.h"

#include <numeric>
#include <optional>

namespace kapsolin {

namespace {

// The days after which every dose in use comes out in whole tablets, the least common multiple of
// their intervals: a quarter tablet (4) wins over a half (2), whole tablets (1) change nothing.
std::int32_t SpeicherintervallFuer(const std::array<std::string, AnzahlZeilen>& dosen) {
    std::int32_t intervall = 1;
    for (const std::string& dosis : dosen) {
        intervall = std::lcm(intervall, DosisFuer(dosis).Speicherintervall);
    }
    return intervall;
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

std::int32_t TageSeitSpeicherdatum(std::string_view letztesDatum, Datumswert heute) {
    const std::optional<Datumswert> gespeichert = DatumLesen(letztesDatum);
    return gespeichert ? TageZwischen(heute, *gespeichert) : 0;
}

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
    ergebnis.TageVergangen = TageSeitSpeicherdatum(letztesDatum, heute);
    ergebnis.TageText = DezimalText(ergebnis.TageVergangen);

    ergebnis.Speicherintervall = SpeicherintervallFuer(gewaehlteDosen);
    const std::int32_t rest = ergebnis.TageVergangen % ergebnis.Speicherintervall;
    ergebnis.Speicherampel = rest == 0 ? Ampelfarbe::clGreen : Ampelfarbe::clRed;
    ergebnis.TageBisSpeichern = rest == 0 ? 0 : ergebnis.Speicherintervall - rest;
    ergebnis.Speicherhinweis = SpeicherhinweisFuer(ergebnis.TageBisSpeichern);
    return ergebnis;
}

} // namespace kapsolin
