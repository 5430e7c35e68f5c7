#pragma once

#include <array>
#include <string>

namespace kapsolin {

inline constexpr int AnzahlZeilen = 10;

// The saved values of one row: texts exactly as the data file holds them.
struct GespeicherteZeile {
    std::string Medikament;
    std::string Einnahme;
    std::string Vorrat;

    bool operator==(const GespeicherteZeile&) const = default;
};

// The 31 saved texts; row i of the program is Zeilen[i - 1].
struct GespeicherteWerte {
    std::array<GespeicherteZeile, AnzahlZeilen> Zeilen;
    std::string LetztesDatum;

    bool operator==(const GespeicherteWerte&) const = default;
};

} // namespace kapsolin
