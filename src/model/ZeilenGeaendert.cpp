/*
 * Compares the rows pair by pair and stops at the first difference. Names and stocks must match as
 * exact text, so "07" against "7" counts as a change, while differing dose texts with the same
 * index do not.
 */
#include "ZeilenGeaendert.h"

#include "Dosis.h"

#include <algorithm>

namespace kapsolin {

bool ZeilenGeaendert(const std::array<GespeicherteZeile, AnzahlZeilen>& angezeigt,
                     const std::array<GespeicherteZeile, AnzahlZeilen>& gespeichert) {
    return !std::equal(angezeigt.begin(), angezeigt.end(), gespeichert.begin(),
                       [](const GespeicherteZeile& a, const GespeicherteZeile& g) {
                           return a.Medikament == g.Medikament && a.Vorrat == g.Vorrat &&
                                  DosisIndex(a.Einnahme) == DosisIndex(g.Einnahme);
                       });
}

} // namespace kapsolin
