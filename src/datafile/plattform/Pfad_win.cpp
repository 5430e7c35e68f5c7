/*
 * Converts text between UTF-8 and the UTF-16 of the Windows calls. Each direction calls the system
 * twice, first with no buffer to learn the length, then to fill a string of exactly that size.
 */
#include "Pfad_win.h"

#include <windows.h>

namespace kapsolin {

std::optional<std::wstring> BreiterPfad(std::string_view utf8) {
    // The conversion call fails on a length of 0, so without this an empty path would look like
    // invalid UTF-8.
    if (utf8.empty()) {
        return std::wstring();
    }
    // Without MB_ERR_INVALID_CHARS bad bytes would be replaced, and the path could name another
    // file.
    const int laenge = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                                           static_cast<int>(utf8.size()), nullptr, 0);
    if (laenge <= 0) {
        return std::nullopt;
    }
    std::wstring breit(static_cast<std::size_t>(laenge), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()),
                        breit.data(), laenge);
    return breit;
}

std::string Utf8Pfad(std::wstring_view breit) {
    if (breit.empty()) {
        return {};
    }
    // With flags 0 an unpaired surrogate becomes a replacement character instead of an error.
    const int laenge = WideCharToMultiByte(CP_UTF8, 0, breit.data(), static_cast<int>(breit.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(laenge > 0 ? laenge : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, breit.data(), static_cast<int>(breit.size()), utf8.data(),
                        laenge, nullptr, nullptr);
    return utf8;
}

} // namespace kapsolin
