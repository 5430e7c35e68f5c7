#pragma once

#include <array>
#include <string_view>

namespace kapsolin {

// The entries of every dose list, in list order; compared byte for byte everywhere.
inline constexpr std::array<std::string_view, 6> Dosisliste{
    "w\xC3\xA4hlen", // "wählen": no dose chosen
    "\xC2\xBC tgl.", // "¼ tgl."
    "\xC2\xBD tgl.", // "½ tgl."
    "1 tgl.",        "2 tgl.", "3 tgl.",
};

inline constexpr std::string_view DosisWaehlen = Dosisliste[0];
inline constexpr std::string_view DosisViertel = Dosisliste[1];
inline constexpr std::string_view DosisHalb = Dosisliste[2];

// Position of the dose text in Dosisliste; every other text gives 0 ("wählen").
int DosisIndex(std::string_view dosis);

} // namespace kapsolin
