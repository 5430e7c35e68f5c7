#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kapsolin {

// The tablets a bought pack may add at once.
inline constexpr std::int32_t PackungMindestens = 1;
inline constexpr std::int32_t PackungHoechstens = 100000;

// The stock after adding a pack; nothing when the sum leaves the 32-bit range, where the stock
// arithmetic would wrap it into a wrong number.
std::optional<std::int32_t> VorratMitPackung(std::int32_t vorrat, std::int32_t tabletten);

// The stock of medication `name` that a pack is added to, read from its field's text; or, when
// the text is no number or one too large to count with, the box text that says so.
struct PackungsVorrat {
    std::optional<std::int32_t> Vorrat;
    std::string Fehler;
};
PackungsVorrat PackungsVorratLesen(const std::string& name, std::string_view vorratText);

// The box text when the pack would take the stock of `name` beyond what VorratMitPackung allows.
std::string PackungZuGrossText(const std::string& name);

} // namespace kapsolin
