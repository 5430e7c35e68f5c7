#pragma once

#include "Dateiergebnis.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace kapsolin {

// The reader takes the file in blocks of this size, so its memory does not grow with the file.
inline constexpr std::size_t LeseBlockGroesse = 64 * 1024;

// No list of ten medications comes near this size: a larger file is refused unread, so neither
// the window nor the companion spends seconds or gigabytes on it.
inline constexpr std::size_t GroessteDatei = 1024 * 1024;

// Opens the regular file at the UTF-8 path `pfad` without blocking (a pipe or a device in its
// place is refused, not waited on) and hands it to `verarbeite` block by block until that returns
// false or the file ends. A file larger than GroessteDatei is a Fehler, found before any byte is
// read (or, for a file that grows meanwhile, once it passes the size). NichtVorhanden only when the
// file does not exist. Waits, a few seconds at most, while the file is being written in place, so
// that it is read whole as before or after that save.
DateiErgebnis BlockweiseLesen(const std::string& pfad,
                              const std::function<bool(std::string_view)>& verarbeite);

} // namespace kapsolin
