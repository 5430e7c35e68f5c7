#pragma once

// Where a PDF of the supply list may go, and writing it there. Paths are UTF-8.

#include <string>
#include <string_view>

namespace kapsolin {

// The files of the program beside the data file that no PDF may replace.
enum class EigeneDatei {
    Keine,
    Datendatei,
    Sperre,        // the lock beside it, "Kapsolin.ini.lock"
    Zwischendatei, // a save's temporary file, "Kapsolin.ini.wird-gespeichert-" and six letters
};

// Which of them the path names, through links (dangling ones too), "..", or where the file is yet
// to be made.
EigeneDatei EigeneDateiFuer(const std::string& pfad, const std::string& datendatei);

// Why a PDF may not be written at the path, in German; empty where it may: a path that names no
// file of the program and leads to a regular file or to none. A folder, a device, a pipe or a
// socket is never replaced, and a link is followed only where the data file's would be (in a
// sticky folder anyone may write, a link of the folder's owner or the user's own). Asks nothing of
// the target but what it is: a pipe is not opened.
std::string PdfZielGrund(const std::string& pfad, const std::string& datendatei);

// Puts `inhalt` in place of the file the path leads to, in one step: a temporary file beside it
// takes every byte and is flushed to disk and closed before it is renamed over the target, so a
// failure leaves the old file (or none) and no temporary file. A new file gets the user's default
// rights, a replaced one keeps its own. Only a regular or missing target is replaced, and only
// through a link PdfZielGrund follows. Empty on success, otherwise the reason in German.
std::string DateiErsetzen(const std::string& pfad, std::string_view inhalt);

} // namespace kapsolin
