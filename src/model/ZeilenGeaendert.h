#pragma once

#include "GespeicherteWerte.h"

#include <array>

namespace kapsolin {

// Whether the rows on the screen differ from the saved rows they were shown from: another name
// or stock text, or another dose. Doses compare by their place in the list, so a saved dose that
// is none of the six and the list's "wählen" are the same.
bool ZeilenGeaendert(const std::array<GespeicherteZeile, AnzahlZeilen>& angezeigt,
                     const std::array<GespeicherteZeile, AnzahlZeilen>& gespeichert);

} // namespace kapsolin
