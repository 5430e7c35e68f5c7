#pragma once

#include "GespeicherteWerte.h"

#include <string>
#include <string_view>

namespace kapsolin {

// Folder of the program file + "Kapsolin.ini": the path is cut after its last path separator
// (on Windows also '\\' and the drive separator ':'; on POSIX only '/'), the separator kept.
// No separator at all -> the bare name "Kapsolin.ini" (relative to the current directory).
std::string IniPfadAus(std::string_view programmPfad);

enum class LadeStatus { Gelesen, NichtGeoeffnet, Lesefehler };

struct LadeErgebnis {
    LadeStatus Status;
    std::string Grund; // the reason in German words, empty on success
};

// Reads the file at the UTF-8 path `iniPfad` into `werte`: sets each saved value whose key
// occurs and leaves the others as they are. On a read error the values of the lines read
// completely until then stay set. A path that names a folder gives Lesefehler, never
// NichtGeoeffnet: the caller treats "not opened" as "no data yet", and a folder in the way is
// a fault the user must see.
LadeErgebnis DatenLaden(const std::string& iniPfad, GespeicherteWerte& werte);

// The exact bytes DatenSpeichern writes. The date line carries `heuteText`, not
// werte.LetztesDatum.
std::string Dateiinhalt(const GespeicherteWerte& werte, std::string_view heuteText);

struct SpeicherErgebnis {
    bool Gespeichert;
    std::string Grund; // the reason in German words, empty on success
};

// Atomic: a temporary file in the same folder, every byte checked, flushed to disk, renamed over
// the target. On failure the previous file stays as it was and no temporary file is left.
SpeicherErgebnis DatenSpeichern(const std::string& iniPfad, const GespeicherteWerte& werte,
                                std::string_view heuteText);

} // namespace kapsolin
