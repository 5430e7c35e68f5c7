#pragma once

#include <cstdint>
#include <optional>

namespace kapsolin {

// The tablets a bought pack may add at once.
inline constexpr std::int32_t PackungMindestens = 1;
inline constexpr std::int32_t PackungHoechstens = 100000;

// The stock after adding a pack; nothing when the sum leaves the 32-bit range, where the stock
// arithmetic would wrap it into a wrong number.
std::optional<std::int32_t> VorratMitPackung(std::int32_t vorrat, std::int32_t tabletten);

} // namespace kapsolin
