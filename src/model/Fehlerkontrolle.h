#pragma once

#include "GespeicherteWerte.h"

#include <array>
#include <string>

namespace kapsolin {

// The error lines for the rows as they stand on the screen (name, selected dose, stock), in row
// order, each ended by CR LF and naming the medication as its field shows it; empty when every
// named row can be saved.
std::string Eingabefehler(const std::array<GespeicherteZeile, AnzahlZeilen>& zeilen);

} // namespace kapsolin
