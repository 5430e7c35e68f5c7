#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kapsolin {

// Decimal integer after optional blanks or tabs and one sign, digits to the end; 0 for any other
// text and for texts of 256 bytes or more. Only the low 32 bits of a longer number are kept.
std::int32_t TextZuZahl(std::string_view text);

// The number of a text that TextZuZahl reads as one; nothing for a text it turns into 0 because
// it is no integer, so "0" and "abc" differ.
std::optional<std::int32_t> ZahlAusText(std::string_view text);

// A text read once for both questions a check asks of it.
struct GeleseneZahl {
    std::optional<std::int32_t> Zahl; // as ZahlAusText gives it
    bool Ausserhalb; // a number whose value does not fit 32 bits: Zahl then holds its low 32 bits
};
GeleseneZahl ZahlLesen(std::string_view text);

std::string DezimalText(std::int64_t zahl);

struct Dosis;

// Tablets left of the stock text after `tage` days at the dose; 0 for a text that names no dose.
// A broken quarter or half tablet counts as whole until its last piece is taken.
std::int32_t VorratNachTagen(std::string_view vorrat, std::string_view dosis, std::int32_t tage);

// Days the stock text lasts at the dose, less the pieces of a broken tablet already taken in
// `tage` days; 0 for a text that names no dose.
std::int32_t ReichweiteTage(std::string_view vorrat, std::string_view dosis, std::int32_t tage);

// The same two for a stock already read and a dose already looked up in the table.
std::int32_t VorratNachTagen(std::int32_t vorrat, const Dosis& dosis, std::int32_t tage);
std::int32_t ReichweiteTage(std::int32_t vorrat, const Dosis& dosis, std::int32_t tage);

// ReichweiteTage without the wrap to 32 bits: a stock of a quarter tablet a day lasts four times
// its count in days, more than 32 bits hold.
std::int64_t ReichweiteTageGenau(std::int32_t vorrat, const Dosis& dosis, std::int32_t tage);

} // namespace kapsolin
