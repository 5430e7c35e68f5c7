#pragma once

#include <string>
#include <string_view>

namespace kapsolin {

inline constexpr std::string_view IniName = "Kapsolin.ini";

// The bytes that end a folder's name in a path: '/' on POSIX; on Windows also '\\' and the
// drive separator ':'.
std::string_view PfadTrenner();

// The data file in a folder given as UTF-8; a separator is added where the folder lacks one, an
// empty folder means the current directory.
std::string IniPfadImOrdner(std::string_view ordner);

// The folder part of a program's path: cut after its last PfadTrenner, the separator kept; empty
// without one.
std::string OrdnerAus(std::string_view programmPfad);

// The folder a file lies in, with its closing separator; "./" for a path without a folder.
std::string Ordner(std::string_view pfad);

// Where the programs keep the data file unless told otherwise, UTF-8 with its closing separator:
// beside the running program (the portable form) or, in a build for installation,
// $XDG_CONFIG_HOME/Kapsolin/ (by default ~/.config/Kapsolin/). Needs a QCoreApplication.
std::string StandardDatenordner();

// The two forms StandardDatenordner picks from: the running program's folder (needs a
// QCoreApplication), and $XDG_CONFIG_HOME/Kapsolin/ or ~/.config/Kapsolin/.
std::string ProgrammDatenordner();
std::string KonfigurationsDatenordner();

// True where the standard folder is the user's configuration folder: it may not exist yet, and
// the lock creates it at the first start (a save too, where it has gone since), readable for its
// owner only.
bool DatenordnerAnlegen();

// True where the folder (UTF-8) lies in the user's temporary folder, which the system clears: a
// list kept there would be lost. Windows runs a program opened inside a zip from a copy there. The
// folder and the temporary folders (GetTempPath and the profile's own) are compared as the file
// system names them, links followed and letters in any case. Elsewhere always false: no other
// system hands out programs from such a folder.
bool ImTemporaerenOrdner(std::string_view ordner);

} // namespace kapsolin
