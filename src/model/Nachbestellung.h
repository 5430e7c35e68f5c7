#pragma once

#include "Ampelfarbe.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace kapsolin {

// The span a supply list asks every red or yellow row to be ordered for.
inline constexpr std::int32_t NachbestellTage = 30;

// A red or a yellow light asks for the row to be ordered; green, and a row without a light yet,
// do not.
bool Nachbestellen(Ampelfarbe licht);

// Whole tablets to add so that the stock text lasts `tage` more days at the dose, counting as
// ReichweiteTage does: the pieces of a broken quarter or half tablet taken in `tageVergangen`
// days are gone, and a stock below zero holds nothing. 0 when the stock lasts; nothing for a
// text that names no dose.
std::optional<std::int64_t> FehlendeTabletten(std::string_view vorrat, std::string_view dosis,
                                              std::int32_t tageVergangen, std::int32_t tage);

} // namespace kapsolin
