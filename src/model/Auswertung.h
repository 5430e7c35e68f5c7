#pragma once

#include "Ampelfarbe.h"
#include "Datum.h"
#include "GespeicherteWerte.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kapsolin {

struct AuswertungsErgebnis {
    Datumswert Speicherdatum;
    // False when LetztesDatum is empty or no date: then nothing counts as elapsed.
    bool SpeicherdatumBekannt;
    std::int32_t TageVergangen;
    std::int32_t Speicherintervall;
    std::int32_t TageBisSpeichern;
    std::string TageText;        // caption of Label_Tage
    Ampelfarbe Speicherampel;    // fill colour of Shape11
    std::string Speicherhinweis; // caption of Label_Speichermitteilung

    bool operator==(const AuswertungsErgebnis&) const = default;
};

// The whole days from the saving date `letztesDatum` to `heute`; 0 where it is no date, as then
// every elapsed day would be a guess.
std::int32_t TageSeitSpeicherdatum(std::string_view letztesDatum, Datumswert heute);

// Elapsed days since the saving date, and the next day on which the fractional doses selected in
// the ten dose lists come out in whole tablets.
AuswertungsErgebnis Auswertung(std::string_view letztesDatum, Datumswert heute,
                               Datumswert bisherigesSpeicherdatum,
                               const std::array<std::string, AnzahlZeilen>& gewaehlteDosen);

} // namespace kapsolin
