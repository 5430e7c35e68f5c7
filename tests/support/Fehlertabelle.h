#pragma once

// The table every platform's fault tests share: a save with one system call failing must fail
// with its reason and leave the folder exactly as it was.

#include "GespeicherteWerte.h"
#include "Systemaufrufe.h"

#include <span>
#include <string>
#include <string_view>

namespace kapsolin::test {

struct Fehlerfall {
    const char* name;
    Systemaufrufe aufrufe; // the real calls with one of them failing
    std::string grund;     // what the save must say
};

// Saves `werte` at `pfad` once per case with that case's calls in place.
void FehlschlaegeLassenAllesWieEsWar(const std::string& pfad, std::span<const Fehlerfall> faelle,
                                     const GespeicherteWerte& werte, std::string_view heute);

} // namespace kapsolin::test
