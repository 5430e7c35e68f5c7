#pragma once

// What the window's, the companion's and the data file's tests write into their data files, and
// the day they read them on: 10.03.2026, 09:00.

#include "Datum.h"
#include "Dosis.h"
#include "GespeicherteWerte.h"

#include <cstddef>
#include <initializer_list>
#include <string>
#include <utility>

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

// Saved values with the saving date and the rows given by their numbers, 1 to 10; the others empty.
inline GespeicherteWerte Werte(std::string letztesDatum,
                               std::initializer_list<std::pair<int, GespeicherteZeile>> zeilen) {
    GespeicherteWerte werte;
    werte.LetztesDatum = std::move(letztesDatum);
    for (const auto& [nummer, zeile] : zeilen) {
        werte.Zeilen[static_cast<std::size_t>(nummer - 1)] = zeile;
    }
    return werte;
}

// A data file a save replaces, and the values saved over it: they differ in every row they name.
inline const std::string Alt =
    "LetztesDatum=01.02.2026\r\nMedikament1=Alt\r\nEinnahme1=1 tgl.\r\nVorrat1=42\r\n";

inline GespeicherteWerte Neu() {
    GespeicherteWerte werte;
    werte.Zeilen[1] = {"Neu", "2 tgl.", "7"};
    return werte;
}

} // namespace kapsolin::test
