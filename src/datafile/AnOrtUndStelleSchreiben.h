#pragma once

#include "Dateiergebnis.h"
#include "Dateistand.h"
#include "Systemaufrufe.h"

#include <string>

namespace kapsolin {

// Writes `inhalt` over the open data file `datei` itself, where no temporary file can be made
// beside it, in steps after each of which a kill or a power cut leaves a file that reads as the
// old or the new list. Refuses, writing nothing, where the file would grow past what a reader
// takes midway. Holds the lock the program's readers wait for (Zugriffssperre) until it is done.
// With `erwartet`, switches to the new list only while the file, read through `datei`, is still as
// `erwartet` says and as this save left it: otherwise Geaendert, the file reading as before.
DateiErgebnis AnOrtUndStelleSchreiben(Dateigriff datei, const std::string& inhalt,
                                      const Dateistand* erwartet = nullptr);

} // namespace kapsolin
