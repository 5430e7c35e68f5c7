#pragma once

// What the window's, the companion's and the data file's tests write into their data files, and
// the day they read them on: 10.03.2026, 09:00.

#include "Datum.h"
#include "Dosis.h"

#include <initializer_list>
#include <string>

namespace kapsolin::test {

inline const Datumswert TestHeute =
    DatumswertVon(std::chrono::year{2026} / 3 / 10, std::chrono::hours{9});

// Bytes of a data file: the lines, each ended by CR LF.
inline std::string Datei(std::initializer_list<std::string> zeilen) {
    std::string inhalt;
    for (const std::string& zeile : zeilen) {
        inhalt += zeile + "\r\n";
    }
    return inhalt;
}

inline const std::string Viertel(DosisViertel);
inline const std::string Halb(DosisHalb);

} // namespace kapsolin::test
