#pragma once

#include "Dateiergebnis.h"
#include "Dateiformat.h"
#include "Dateistand.h"
#include "Datenpfad.h"
#include "GespeicherteWerte.h"

#include <string>
#include <string_view>

namespace kapsolin {

// Reads the data file at the UTF-8 path `iniPfad` into `werte`: sets each saved value whose key
// occurs and leaves the others as they are. NichtVorhanden only when there is no file (a dangling
// link included): anything else that cannot be read, a folder or a pipe in its place among them,
// is a Fehler the user must see, never a first use. On a read error the values of the lines read
// completely until then stay set. With `stand`, what was read is kept there for a later save to
// compare with.
DateiErgebnis DatenLaden(const std::string& iniPfad, GespeicherteWerte& werte,
                         Dateistand* stand = nullptr);

// Replaces the data file at `iniPfad` (following a link to its target) so that after a power cut
// either the old or the new content is on disk, and the new one once this returns success: a
// temporary file beside the target, every byte checked, flushed to disk, renamed over the target,
// then the folder flushed. A new file is readable for its owner only; an existing one keeps its
// mode. On failure before the rename the old file stays as it was and no temporary file is left.
// A file set read-only (NurLesbar) is never written, whoever saves. Where no temporary file can be
// made beside a writable target, the target is written in place, unless the file would grow past
// what a reader takes midway. With `ordnerAnlegen` a missing folder of the file is created, for
// its owner only. With `erwartet`, nothing is written once the file is no longer in that state
// (Geaendert, Geloescht); the new file is swapped in and the old one compared once more, so that a
// change landing just before the replace is put back in place, too; written in place, the file
// is compared once more right before the new list starts to count.
DateiErgebnis DatenSpeichern(const std::string& iniPfad, const GespeicherteWerte& werte,
                             std::string_view heuteText, bool ordnerAnlegen = false,
                             const Dateistand* erwartet = nullptr);

// The same for content built already (Dateiinhalt), for a caller that keeps it.
DateiErgebnis InhaltSpeichern(const std::string& iniPfad, const std::string& inhalt,
                              bool ordnerAnlegen = false, const Dateistand* erwartet = nullptr);

} // namespace kapsolin
