#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kapsolin {

// Tablets a day as an exact fraction, so a quarter is never a rounded 0.25.
struct Bruch {
    std::int32_t Zaehler;
    std::int32_t Nenner;
};

struct Dosis {
    std::string_view Text; // compared byte for byte everywhere
    Bruch TablettenProTag; // 0 for the entry that names no dose
    // The days after which the tablets taken come out whole: the best distance between saves.
    std::int32_t Speicherintervall;
};

// Every entry of every dose list, in list order. A new dose is one more line here.
inline constexpr std::array<Dosis, 6> Dosistabelle{{
    {"w\xC3\xA4hlen", {0, 1}, 1}, // "wählen": no dose chosen
    {"\xC2\xBC tgl.", {1, 4}, 4}, // "¼ tgl."
    {"\xC2\xBD tgl.", {1, 2}, 2}, // "½ tgl."
    {"1 tgl.", {1, 1}, 1},
    {"2 tgl.", {2, 1}, 1},
    {"3 tgl.", {3, 1}, 1},
}};

// The texts of the table alone, in list order.
inline constexpr std::array<std::string_view, Dosistabelle.size()> Dosisliste = [] {
    std::array<std::string_view, Dosistabelle.size()> texte{};
    for (std::size_t i = 0; i < Dosistabelle.size(); ++i) {
        texte[i] = Dosistabelle[i].Text;
    }
    return texte;
}();

inline constexpr std::string_view DosisWaehlen = Dosisliste[0];
inline constexpr std::string_view DosisViertel = Dosisliste[1];
inline constexpr std::string_view DosisHalb = Dosisliste[2];

// Position of the dose text in Dosisliste; every other text gives 0 ("wählen").
int DosisIndex(std::string_view dosis);

// The table's entry for the dose text; every other text gives "wählen", which names no dose.
const Dosis& DosisFuer(std::string_view dosis);

} // namespace kapsolin
