/*
 * Finds a dose text by comparing it with the list in order; unmatched text falls to entry 0, so
 * DosisFuer always indexes within the table.
 */
#include "Dosis.h"

#include <algorithm>

namespace kapsolin {

int DosisIndex(std::string_view dosis) {
    const auto treffer = std::find(Dosisliste.begin(), Dosisliste.end(), dosis);
    return treffer == Dosisliste.end() ? 0 : static_cast<int>(treffer - Dosisliste.begin());
}

const Dosis& DosisFuer(std::string_view dosis) {
    return Dosistabelle[static_cast<std::size_t>(DosisIndex(dosis))];
}

} // namespace kapsolin
