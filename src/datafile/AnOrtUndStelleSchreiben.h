#pragma once

#include "Dateiergebnis.h"
#include "Systemaufrufe.h"

#include <cstdint>
#include <string>

namespace kapsolin {

// Writes `inhalt` over the open data file `datei` of `groesse` bytes itself, where no temporary
// file can be made beside it, in steps after each of which a kill or a power cut leaves a file
// that reads as the old or the new list. Refuses, writing nothing, where the file would grow past
// what a reader takes midway.
DateiErgebnis AnOrtUndStelleSchreiben(Dateigriff datei, std::uint64_t groesse,
                                      const std::string& inhalt);

} // namespace kapsolin
