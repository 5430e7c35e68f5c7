#pragma once

// What the rules of reading and saving the data file ask of the file system, once per platform
// (plattform/Dateisystem_posix.cpp, plattform/Dateisystem_win.cpp). Paths are UTF-8. A failure
// leaves its error number where LetzterFehler finds it.

#include "Dateideskriptor.h"
#include "Dateiergebnis.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kapsolin {

enum class Dateiart { Regulaer, Ordner, Andere };

// What a look at a file found; the platform's own part is kept for the file replacing it.
struct Dateiinfo {
    Dateiart Art = Dateiart::Andere;
    std::uint64_t Groesse = 0;
#ifdef _WIN32
    unsigned long Attribute = 0;           // hidden, archive, ...
    std::vector<unsigned char> Sicherheit; // self-relative security descriptor: the DACL
#else
    unsigned Modus = 0; // permission bits
    unsigned Besitzer = 0;
    unsigned Gruppe = 0;
#endif
};

// Classes of error numbers the rules tell apart.
bool FehltDatei(int fehlernummer);         // the file (or a folder above it) does not exist
bool KeinZugriff(int fehlernummer);        // the user may not
bool Unterbrochen(int fehlernummer);       // a signal came in: the same call again
bool Voruebergehend(int fehlernummer);     // another program holds the file: worth a retry soon
bool Schreibschutz(int fehlernummer);      // the medium or the file system is read-only
bool TauschenUnmoeglich(int fehlernummer); // the file system cannot swap two files
bool AndersGesperrt(int fehlernummer);     // another holder's lock stands in the way (Sperren)
int KeinPlatz();                           // the error number of a full disk

// Opens a file for reading without blocking: a pipe or a device in its place is refused or
// opened, never waited on. A folder opens too, so that Untersuchen can name it.
Dateideskriptor ZumLesenOeffnen(const std::string& pfad);

// Opens the existing file for writing (and reading, where allowed) without blocking and without
// following a link; a read-only file is refused as KeinZugriff.
Dateideskriptor ZumSchreibenOeffnen(const std::string& pfad);

bool Untersuchen(Dateigriff datei, Dateiinfo& info);
bool UntersuchenPfad(const std::string& pfad, Dateiinfo& info);

// Whether the user set the file read-only: on POSIX its owner may not write it (what chmod 400,
// 444 and a-w leave, and what Samba shows as Windows' read-only attribute), whoever saves, root
// too; on Windows its read-only attribute.
bool NurLesbar(const Dateiinfo& info);

// Whether the link at `link` may be followed, by the kernel's rule for protected links: in a
// sticky folder that anyone may write, only a link of the folder's owner or of the user who
// follows it. True for a path that is no link; on Windows, where the system follows links
// itself, always.
bool DarfLinkFolgen(const std::string& link);

// The file a link points to, through any chain of links, where following it is safe; the path
// itself when it is no link.
DateiErgebnis LinkZiel(std::string& pfad);

// Creates the missing folders of the path, each for its owner only; returns those it created.
std::vector<std::string> OrdnerAnlegen(const std::string& ordner);

// Flushes a folder's entries to disk where the system needs that after a rename: 0 or the error
// number.
int OrdnerAufDatentraeger(const std::string& ordner);

// The names of the regular files in a folder.
std::vector<std::string> DateienIm(const std::string& ordner);

void DateiEntfernen(const std::string& pfad);

// The rights of a new temporary file: its owner's only, for a data file that takes its final
// rights from the file it replaces; or those any new file of the user gets in its folder (the
// umask, a default ACL), for a file the user keeps, such as a PDF. Windows gives the folder's
// rights to either.
enum class Neurechte { NurBesitzer, WieJedeNeueDatei };

// A new file named `name` followed by `zufallsZeichen` random letters and digits, opened for
// writing and reading; the whole name in `name`.
Dateideskriptor TemporaereDateiAnlegen(std::string& name, std::size_t zufallsZeichen,
                                       Neurechte rechte);

// A new lock file, opened so that no other process can take it over while this one holds it:
// locked exclusively (flock) on POSIX, shared for reading only on Windows, as Qt's own locks are.
// Not opened when anything has that name already. Unlike Qt's, it is not flushed to the disk: a
// lock lives only as long as the process holding it, and a lock file a power cut leaves behind
// is judged by what it says, so the start need not wait for the disk.
Dateideskriptor SperrdateiAnlegen(const std::string& pfad);

// Removes and closes a lock file this process made.
void SperrdateiEntfernen(Dateideskriptor datei, const std::string& pfad);

// `stamm` followed by `anzahl` random letters and digits.
std::string MitZufallszeichen(const std::string& stamm, std::size_t anzahl);

// Gives a new file what the file it replaces had (mode and owner on POSIX, the attributes on
// Windows, and the DACL where the volume keeps one); a new file stays its owner's only. False with
// the error on failure.
bool EigenschaftenUebernehmen(Dateigriff datei, const Dateiinfo* bisher);

} // namespace kapsolin
