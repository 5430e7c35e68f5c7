#pragma once

#include "Dateiergebnis.h"
#include "Dateiformat.h"

#include <string>
#include <string_view>

namespace kapsolin {

// The data file as a window last read or wrote it: whether there was one, and its data (the bytes
// before an end-of-data byte, which is all a reader takes from it).
struct Dateistand {
    bool Vorhanden = false;
    std::string Daten;
};

// Erledigt while the file at `pfad` is still as `erwartet` says (or nothing is expected);
// Geaendert once another program has written or created it, Geloescht once it has deleted it;
// Fehler when it can no longer be read.
DateiErgebnis DateistandPruefen(const std::string& pfad, const Dateistand* erwartet);

// Geaendert, as DateistandPruefen says it, for a save that finds the change on its own.
DateiErgebnis AnderswoGeaendert();

} // namespace kapsolin
