#include "BlockweiseLesen.h"
#include "Dateideskriptor.h"
#include "Datendatei.h"
#include "Schluessel.h"
#include "Systemaufrufe.h"
#include "Zeilenleser.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kapsolin {

namespace {

constexpr int MaxVerknuepfungen = 40;
constexpr char StrgZ = '\x1A';

// The steps a failure names in front of its reason.
constexpr const char* NichtAngelegt = "Die Datei kann nicht angelegt werden";
constexpr const char* Schreibfehler = "Schreibfehler";
constexpr const char* DateiNichtAufDatentraeger =
    "Die Datei kann nicht auf den Datenträger geschrieben werden";
constexpr const char* NichtErsetzt = "Die Datei kann nicht ersetzt werden";
constexpr const char* OrdnerNichtAufDatentraeger =
    "Der Ordner kann nicht auf den Datenträger geschrieben werden";

// A temporary file is named after its target, this and six random characters: no user names a
// file so, and a user who finds one left by a power cut can tell what it is.
constexpr std::string_view TemporaerZusatz = ".wird-gespeichert-";
constexpr std::size_t ZufallsZeichen = 6;

DateiErgebnis Fehlschlag(const char* schritt, int fehlernummer) {
    return {DateiStatus::Fehler, std::string(schritt) + ": " + Fehlergrund(fehlernummer)};
}

std::string Ordner(const std::string& pfad) {
    const std::string ordner = OrdnerAus(pfad);
    return ordner.empty() ? "./" : ordner;
}

std::string Dateiname(const std::string& pfad) {
    return pfad.substr(OrdnerAus(pfad).size());
}

// The kernel's rule for protected links: in a sticky folder that anyone may write, a link is
// followed only when it belongs to the folder's owner or to the user who follows it. Otherwise
// another user could plant Kapsolin.ini there as a link and have a save replace a file of their
// choosing.
bool DarfLinkFolgen(const std::string& link, const struct stat& linkInfo) {
    struct stat ordner {};
    if (::stat(Ordner(link).c_str(), &ordner) != 0) {
        return false;
    }
    const bool geteilt = (ordner.st_mode & S_ISVTX) != 0 && (ordner.st_mode & S_IWOTH) != 0;
    return !geteilt || linkInfo.st_uid == ordner.st_uid || linkInfo.st_uid == ::geteuid();
}

// The file a link points to, through any chain of links; the path itself when it is no link. The
// target may not exist yet: a save then creates it.
DateiErgebnis LinkZiel(std::string& pfad) {
    for (int stufe = 0; stufe < MaxVerknuepfungen; ++stufe) {
        struct stat info {};
        if (::lstat(pfad.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return {};
        }
        if (!DarfLinkFolgen(pfad, info)) {
            return {DateiStatus::Fehler, std::string(NichtAngelegt) + ": " + FremderLink()};
        }
        std::string ziel(PATH_MAX, '\0');
        const ssize_t laenge = ::readlink(pfad.c_str(), ziel.data(), ziel.size());
        if (laenge < 0) {
            return {};
        }
        ziel.resize(static_cast<std::size_t>(laenge));
        pfad = ziel.starts_with('/') ? ziel : OrdnerAus(pfad) + ziel;
    }
    return Fehlschlag(NichtAngelegt, ELOOP);
}

// Creates the missing folders of the path, each for its owner only; returns those it created.
std::vector<std::string> OrdnerAnlegen(const std::string& ordner) {
    std::vector<std::string> angelegt;
    for (std::size_t pos = ordner.find('/', 1); pos != std::string::npos;
         pos = ordner.find('/', pos + 1)) {
        const std::string teil = ordner.substr(0, pos);
        if (::mkdir(teil.c_str(), 0700) == 0) {
            angelegt.push_back(teil);
        }
    }
    return angelegt;
}

// Flushes a folder's entries to disk; 0 or the error number.
int OrdnerAufDatentraeger(const std::string& ordner) {
    const Dateideskriptor datei(::open(ordner.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!datei.Offen()) {
        return errno;
    }
    return Aufrufe().AufDatentraeger(datei.Nummer()) == 0 ? 0 : errno;
}

bool IstTemporaererName(std::string_view name, std::string_view zielName) {
    if (!name.starts_with(zielName) ||
        name.size() != zielName.size() + TemporaerZusatz.size() + ZufallsZeichen) {
        return false;
    }
    name.remove_prefix(zielName.size());
    if (!name.starts_with(TemporaerZusatz)) {
        return false;
    }
    name.remove_prefix(TemporaerZusatz.size());
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// Removes the temporary files that saves cut short by a kill or a power cut left beside `ziel`:
// each is a full copy of a list. The window holds its lock on the file while it saves, so none
// of them belongs to a save still running.
void ResteEntfernen(const std::string& ziel) {
    DIR* ordner = ::opendir(Ordner(ziel).c_str());
    if (ordner == nullptr) {
        return;
    }
    const std::string zielName = Dateiname(ziel);
    while (const dirent* eintrag = ::readdir(ordner)) {
        struct stat info {};
        if (IstTemporaererName(eintrag->d_name, zielName) &&
            ::fstatat(::dirfd(ordner), eintrag->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode)) {
            ::unlinkat(::dirfd(ordner), eintrag->d_name, 0);
        }
    }
    ::closedir(ordner);
}

// A new file beside `ziel`, readable for its owner only; its name in `name`.
Dateideskriptor TemporaereDateiAnlegen(const std::string& ziel, std::string& name) {
    name = ziel;
    name += TemporaerZusatz;
    name.append(ZufallsZeichen, 'X');
    return Dateideskriptor(::mkostemp(name.data(), O_CLOEXEC));
}

// Gives the new file the old one's owner and group where this process may (as root it may, a
// user may hand it to a group of theirs); false where it stays the saving user's.
bool BesitzerUebernehmen(int datei, const struct stat& bisher) {
    return ::fchown(datei, bisher.st_uid, bisher.st_gid) == 0 ||
           ::fchown(datei, static_cast<uid_t>(-1), bisher.st_gid) == 0;
}

// Opens the existing file for writing without blocking, so a pipe or a device put in its place is
// refused, not waited on; reading too where allowed, as the in-place save needs it.
int ZumSchreibenOeffnen(const std::string& ziel) {
    constexpr int Art = O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;
    const int datei = ::open(ziel.c_str(), O_RDWR | Art);
    if (datei >= 0 || errno != EACCES) {
        return datei;
    }
    return ::open(ziel.c_str(), O_WRONLY | Art);
}

// Writes every byte, going on after a short count; a full disk often shows only on the write
// after one that was cut short.
bool AllesSchreiben(int datei, std::string_view inhalt) {
    for (std::size_t geschrieben = 0; geschrieben < inhalt.size();) {
        const ssize_t anzahl =
            Aufrufe().Schreiben(datei, inhalt.data() + geschrieben, inhalt.size() - geschrieben);
        if (anzahl < 0 && errno == EINTR) {
            continue;
        }
        if (anzahl <= 0) {
            if (anzahl == 0) {
                errno = ENOSPC;
            }
            return false;
        }
        geschrieben += static_cast<std::size_t>(anzahl);
    }
    return true;
}

bool Kuerzen(int datei, off_t laenge) {
    return ::ftruncate(datei, laenge) == 0;
}

bool SchreibenAb(int datei, off_t stelle, std::string_view inhalt) {
    return ::lseek(datei, stelle, SEEK_SET) == stelle && AllesSchreiben(datei, inhalt);
}

// Where the reader stops in the file: its first Ctrl-Z, or its end.
std::optional<off_t> Datenende(int datei, off_t groesse) {
    if (::lseek(datei, 0, SEEK_SET) != 0) {
        return std::nullopt;
    }
    std::string puffer(LeseBlockGroesse, '\0');
    for (off_t stelle = 0; stelle < groesse;) {
        const ssize_t gelesen = Aufrufe().Lesen(datei, puffer.data(), puffer.size());
        if (gelesen < 0 && errno == EINTR) {
            continue;
        }
        if (gelesen < 0) {
            return std::nullopt;
        }
        if (gelesen == 0) {
            break;
        }
        const auto block = std::string_view(puffer).substr(0, static_cast<std::size_t>(gelesen));
        if (const std::size_t strgZ = block.find(StrgZ); strgZ != std::string_view::npos) {
            return stelle + static_cast<off_t>(strgZ);
        }
        stelle += gelesen;
    }
    return groesse;
}

// The lines that set every one of the 31 keys to what reading `inhalt` gives. After them, the
// lines before do not matter.
std::string AlleSchluesselZeilen(std::string_view inhalt) {
    GespeicherteWerte werte;
    Zeilenleser leser(werte);
    if (leser.Verarbeite(inhalt)) {
        leser.Abschliessen();
    }
    std::string zeilen;
    for (int schluessel = 0; schluessel < AnzahlSchluessel; ++schluessel) {
        zeilen += Schluesselliste()[static_cast<std::size_t>(schluessel)];
        zeilen += WertZu(werte, schluessel);
        zeilen += "\r\n";
    }
    return zeilen;
}

// The content written over the file itself: only where no temporary file can be made beside it.
// A kill at any moment leaves a file that reads as the old or the new list; the reader stops at
// a Ctrl-Z and lets later lines override earlier ones, and the write below leans on both:
//   1. behind where the reader stops (at `ende`), a Ctrl-Z, then lines that set every key to its
//      new value, then a Ctrl-Z: still the old list;
//   2. that first Ctrl-Z becomes a line end, one byte: now the new list, whatever lies in front;
//   3. the new content written over the front, the file cut to it: the new list alone.
DateiErgebnis AnOrtUndStelleSchreiben(int datei, off_t groesse, const std::string& inhalt) {
    const std::optional<off_t> ende = Datenende(datei, groesse);
    if (!ende) {
        return Fehlschlag(Schreibfehler, errno);
    }
    const off_t neuGroesse = static_cast<off_t>(inhalt.size());
    // The override lines must lie behind the new content, which step 3 writes.
    const off_t zeilenAnfang = std::max(*ende + 2, neuGroesse + 1);
    std::string nachspann(1, StrgZ);
    nachspann.append(static_cast<std::size_t>(zeilenAnfang - *ende - 2), ' ');
    nachspann += '\n';
    nachspann += AlleSchluesselZeilen(inhalt);
    nachspann += StrgZ;

    if (!SchreibenAb(datei, *ende, nachspann) || Aufrufe().AufDatentraeger(datei) != 0) {
        const int fehler = errno;
        // Back to the old length; what lay behind a Ctrl-Z of the old file is never read.
        Kuerzen(datei, groesse);
        return Fehlschlag(Schreibfehler, fehler);
    }
    if (!SchreibenAb(datei, *ende, "\n") || Aufrufe().AufDatentraeger(datei) != 0) {
        return Fehlschlag(Schreibfehler, errno);
    }
    if (!SchreibenAb(datei, 0, inhalt) || !Kuerzen(datei, neuGroesse)) {
        return Fehlschlag(Schreibfehler, errno);
    }
    if (Aufrufe().AufDatentraeger(datei) != 0) {
        return Fehlschlag(DateiNichtAufDatentraeger, errno);
    }
    return {};
}

// The target as it is now: missing, or a regular file open for writing, or the failure to say.
struct Bestehend {
    Dateideskriptor Datei;
    struct stat Info {};
    std::optional<DateiErgebnis> Fehler;
};

void BestehendeOeffnen(const std::string& ziel, Bestehend& bestehend) {
    struct stat info {};
    if (::stat(ziel.c_str(), &info) != 0) {
        if (errno != ENOENT) {
            bestehend.Fehler = Fehlschlag(NichtAngelegt, errno);
        }
        return;
    }
    if (S_ISDIR(info.st_mode)) {
        bestehend.Fehler = Fehlschlag(NichtAngelegt, EISDIR);
        return;
    }
    if (!S_ISREG(info.st_mode)) {
        bestehend.Fehler = {DateiStatus::Fehler,
                            std::string(NichtAngelegt) + ": " + KeineNormaleDatei()};
        return;
    }
    bestehend.Datei = Dateideskriptor(ZumSchreibenOeffnen(ziel));
    if (!bestehend.Datei.Offen()) {
        if (errno == EACCES || errno == EPERM) {
            bestehend.Fehler = {DateiStatus::Fehler, Schreibgeschuetzt()};
        } else if (errno != ENOENT) {
            bestehend.Fehler = Fehlschlag(NichtAngelegt, errno);
        }
        return;
    }
    // Something else may have taken the file's place since the look above.
    if (::fstat(bestehend.Datei.Nummer(), &bestehend.Info) != 0) {
        bestehend.Fehler = Fehlschlag(NichtAngelegt, errno);
    } else if (!S_ISREG(bestehend.Info.st_mode)) {
        bestehend.Fehler = {DateiStatus::Fehler,
                            std::string(NichtAngelegt) + ": " + KeineNormaleDatei()};
    }
}

// Writes, flushes and renames a temporary file over `ziel`. On failure nothing is left of it.
DateiErgebnis Ersetzen(Dateideskriptor& datei, const std::string& temporaer,
                       const std::string& ziel, const std::string& inhalt,
                       const Bestehend& bestehend) {
    const char* schritt = nullptr;
    if (!AllesSchreiben(datei.Nummer(), inhalt)) {
        schritt = Schreibfehler;
    } else {
        mode_t modus = 0600;
        if (bestehend.Datei.Offen()) {
            BesitzerUebernehmen(datei.Nummer(), bestehend.Info);
            modus = bestehend.Info.st_mode & 07777;
        }
        if (::fchmod(datei.Nummer(), modus) != 0) {
            schritt = NichtAngelegt;
        } else if (Aufrufe().AufDatentraeger(datei.Nummer()) != 0) {
            schritt = DateiNichtAufDatentraeger;
        }
    }
    int fehler = errno;
    if (datei.Schliessen() != 0 && schritt == nullptr) {
        schritt = Schreibfehler;
        fehler = errno;
    }
    if (schritt == nullptr && Aufrufe().Umbenennen(temporaer.c_str(), ziel.c_str()) != 0) {
        schritt = NichtErsetzt;
        fehler = errno;
    }
    if (schritt != nullptr) {
        ::unlink(temporaer.c_str());
        return Fehlschlag(schritt, fehler);
    }
    return {};
}

// Until the folders are flushed, a power cut may bring back the old file or none at all: the one
// that holds the file, and each that holds a folder this save created.
DateiErgebnis OrdnerSichern(const std::string& ordner, const std::vector<std::string>& angelegt) {
    std::vector<std::string> zuSichern{ordner};
    for (auto neu = angelegt.rbegin(); neu != angelegt.rend(); ++neu) {
        zuSichern.push_back(Ordner(*neu));
    }
    for (const std::string& einer : zuSichern) {
        if (const int fehler = OrdnerAufDatentraeger(einer); fehler != 0) {
            return {DateiStatus::NichtGesichert,
                    std::string(OrdnerNichtAufDatentraeger) + ": " + Fehlergrund(fehler)};
        }
    }
    return {};
}

} // namespace

std::string Dateiinhalt(const GespeicherteWerte& werte, std::string_view heuteText) {
    std::string inhalt;
    const auto zeileAnhaengen = [&inhalt](int schluessel, std::string_view wert) {
        inhalt += Schluesselliste()[static_cast<std::size_t>(schluessel)];
        inhalt += wert;
        inhalt += "\r\n";
    };
    zeileAnhaengen(0, heuteText);
    for (int zeile = 0; zeile < AnzahlZeilen; ++zeile) {
        const GespeicherteZeile& werteZeile = werte.Zeilen[static_cast<std::size_t>(zeile)];
        // A row without a name is an unused row: its dose and stock are not kept.
        if (werteZeile.Medikament.empty()) {
            continue;
        }
        zeileAnhaengen(SchluesselIndex(zeile, Feld::Medikament), werteZeile.Medikament);
        zeileAnhaengen(SchluesselIndex(zeile, Feld::Einnahme), werteZeile.Einnahme);
        zeileAnhaengen(SchluesselIndex(zeile, Feld::Vorrat), werteZeile.Vorrat);
    }
    return inhalt;
}

DateiErgebnis DatenSpeichern(const std::string& iniPfad, const GespeicherteWerte& werte,
                             std::string_view heuteText, bool ordnerAnlegen) {
    const std::string inhalt = Dateiinhalt(werte, heuteText);
    // The reader would refuse it, and the list with it.
    if (inhalt.size() > GroessteDatei) {
        return {DateiStatus::Fehler, ZuGrossZumSpeichern()};
    }
    std::string ziel = iniPfad;
    if (DateiErgebnis link = LinkZiel(ziel); !link.Erledigt()) {
        return link;
    }
    const std::string ordner = Ordner(ziel);
    const std::vector<std::string> angelegt =
        ordnerAnlegen ? OrdnerAnlegen(ordner) : std::vector<std::string>{};

    Bestehend bestehend;
    BestehendeOeffnen(ziel, bestehend);
    if (bestehend.Fehler) {
        return *bestehend.Fehler;
    }

    ResteEntfernen(ziel);
    std::string temporaer;
    Dateideskriptor datei = TemporaereDateiAnlegen(ziel, temporaer);
    if (!datei.Offen()) {
        const int fehler = errno;
        if (bestehend.Datei.Offen() && (fehler == EACCES || fehler == EPERM)) {
            return AnOrtUndStelleSchreiben(bestehend.Datei.Nummer(), bestehend.Info.st_size,
                                           inhalt);
        }
        return Fehlschlag(NichtAngelegt, fehler);
    }
    if (DateiErgebnis ersetzt = Ersetzen(datei, temporaer, ziel, inhalt, bestehend);
        !ersetzt.Erledigt()) {
        return ersetzt;
    }
    return OrdnerSichern(ordner, angelegt);
}

} // namespace kapsolin
