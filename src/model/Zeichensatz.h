#pragma once

#include <string>
#include <string_view>

namespace kapsolin {

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates, nothing above
// U+10FFFF).
bool GueltigesUtf8(std::string_view bytes);

// The bytes as UTF-8 text for the screen: well-formed UTF-8 as it is, anything else read as
// Windows-1252, the encoding other editors on the program's home platform write.
std::string AnzeigeText(std::string_view bytes);

} // namespace kapsolin
