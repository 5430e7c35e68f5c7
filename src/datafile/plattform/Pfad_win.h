#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kapsolin {

// Windows names files in UTF-16: a UTF-8 path converted for the system's wide calls, nothing for
// bytes that are no UTF-8.
std::optional<std::wstring> BreiterPfad(std::string_view utf8);

// A text of the system in UTF-8.
std::string Utf8Pfad(std::wstring_view breit);

} // namespace kapsolin
