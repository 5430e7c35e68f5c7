#pragma once

#include "GespeicherteWerte.h"

#include <array>
#include <string>

namespace kapsolin {

enum class Feld { Medikament, Einnahme, Vorrat };

// The keys of one row, one per field.
inline constexpr int FelderJeZeile = static_cast<int>(Feld::Vorrat) + 1;

// "LetztesDatum=" and the keys of every row, in the order the writer puts them.
inline constexpr int AnzahlSchluessel = 1 + FelderJeZeile * AnzahlZeilen;

// Index of a row's key: 0 is "LetztesDatum=", then Medikament, Einnahme, Vorrat of row 1, 2, ...
constexpr int SchluesselIndex(int zeile, Feld feld) {
    return 1 + FelderJeZeile * zeile + static_cast<int>(feld);
}

// Every key with its equals sign ("Medikament10="); no key is the beginning of another.
const std::array<std::string, AnzahlSchluessel>& Schluesselliste();

// The saved value a key's line carries.
std::string& WertZu(GespeicherteWerte& werte, int schluessel);

} // namespace kapsolin
