#pragma once

#include "Auswertung.h"
#include "Datum.h"
#include "GespeicherteWerte.h"
#include "VorratAnpassen.h"

#include <array>

namespace kapsolin {

// What the window shows right after reading the data file: the selected position of every dose
// list, the evaluation and every row brought up to date.
struct AnfangsanzeigeErgebnis {
    std::array<int, AnzahlZeilen> DosisPositionen;
    AuswertungsErgebnis Auswertung;
    std::array<ZeilenAnzeige, AnzahlZeilen> Zeilen;
    // Named rows kept their saved stock because there is no valid saving date to count from.
    bool VorraeteNichtAngepasst;

    bool operator==(const AnfangsanzeigeErgebnis&) const = default;
};

// The start-up computation on freshly read saved values. The save interval follows the doses the
// lists then show, so a saved dose that is none of the six counts as "wählen"; the stock update
// still uses the saved text. No date has been read before, so an empty saving date keeps the
// date value 0.
AnfangsanzeigeErgebnis Anfangsanzeige(const GespeicherteWerte& werte, Datumswert heute);

} // namespace kapsolin
