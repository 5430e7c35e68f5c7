#include "Dateisystem.h"
#include "Datenpfad.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kapsolin {

namespace {

constexpr int MaxVerknuepfungen = 40;

void Uebertragen(const struct stat& von, Dateiinfo& nach) {
    nach.Art = S_ISREG(von.st_mode)   ? Dateiart::Regulaer
               : S_ISDIR(von.st_mode) ? Dateiart::Ordner
                                      : Dateiart::Andere;
    nach.Groesse = von.st_size > 0 ? static_cast<std::uint64_t>(von.st_size) : 0;
    nach.Modus = von.st_mode & 07777;
    nach.Besitzer = von.st_uid;
    nach.Gruppe = von.st_gid;
}

// The kernel's rule for protected links: in a sticky folder that anyone may write, a link is
// followed only when it belongs to the folder's owner or to the user who follows it. Otherwise
// another user could plant Kapsolin.ini (or a PDF's name) there as a link and have a save replace
// a file of their choosing.
bool LinkErlaubt(const std::string& link, const struct stat& linkInfo) {
    struct stat ordner {};
    if (::stat(Ordner(link).c_str(), &ordner) != 0) {
        return false;
    }
    const bool geteilt = (ordner.st_mode & S_ISVTX) != 0 && (ordner.st_mode & S_IWOTH) != 0;
    return !geteilt || linkInfo.st_uid == ordner.st_uid || linkInfo.st_uid == ::geteuid();
}

} // namespace

bool FehltDatei(int fehlernummer) {
    return fehlernummer == ENOENT;
}

bool KeinZugriff(int fehlernummer) {
    return fehlernummer == EACCES || fehlernummer == EPERM;
}

bool Unterbrochen(int fehlernummer) {
    return fehlernummer == EINTR;
}

bool Voruebergehend(int) {
    return false;
}

bool Schreibschutz(int fehlernummer) {
    return fehlernummer == EROFS;
}

bool TauschenUnmoeglich(int fehlernummer) {
    return fehlernummer == EINVAL || fehlernummer == ENOSYS;
}

bool AndersGesperrt(int fehlernummer) {
    return fehlernummer == EWOULDBLOCK;
}

int KeinPlatz() {
    return ENOSPC;
}

Dateideskriptor ZumLesenOeffnen(const std::string& pfad) {
    // Without O_NONBLOCK, opening a named pipe would wait for a writer for ever.
    return Dateideskriptor(::open(pfad.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
}

Dateideskriptor ZumSchreibenOeffnen(const std::string& pfad) {
    // Reading too where allowed, as the in-place save needs it.
    constexpr int Art = O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;
    const int datei = ::open(pfad.c_str(), O_RDWR | Art);
    if (datei >= 0 || errno != EACCES) {
        return Dateideskriptor(datei);
    }
    return Dateideskriptor(::open(pfad.c_str(), O_WRONLY | Art));
}

bool Untersuchen(Dateigriff datei, Dateiinfo& info) {
    struct stat status {};
    if (::fstat(datei, &status) != 0) {
        return false;
    }
    Uebertragen(status, info);
    return true;
}

bool UntersuchenPfad(const std::string& pfad, Dateiinfo& info) {
    struct stat status {};
    if (::stat(pfad.c_str(), &status) != 0) {
        return false;
    }
    Uebertragen(status, info);
    return true;
}

bool NurLesbar(const Dateiinfo& info) {
    return (info.Modus & S_IWUSR) == 0;
}

bool DarfLinkFolgen(const std::string& link) {
    struct stat info {};
    return ::lstat(link.c_str(), &info) != 0 || !S_ISLNK(info.st_mode) || LinkErlaubt(link, info);
}

DateiErgebnis LinkZiel(std::string& pfad) {
    for (int stufe = 0; stufe < MaxVerknuepfungen; ++stufe) {
        struct stat info {};
        if (::lstat(pfad.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return {};
        }
        if (!LinkErlaubt(pfad, info)) {
            return {DateiStatus::Fehler, "Die Datei kann nicht angelegt werden: " + FremderLink()};
        }
        std::string ziel(PATH_MAX, '\0');
        const ssize_t laenge = ::readlink(pfad.c_str(), ziel.data(), ziel.size());
        if (laenge < 0) {
            return {};
        }
        ziel.resize(static_cast<std::size_t>(laenge));
        pfad = ziel.starts_with('/') ? ziel : OrdnerAus(pfad) + ziel;
    }
    return {DateiStatus::Fehler, "Die Datei kann nicht angelegt werden: " + Fehlergrund(ELOOP)};
}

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

int OrdnerAufDatentraeger(const std::string& ordner) {
    const Dateideskriptor datei(::open(ordner.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!datei.Offen()) {
        return errno;
    }
    return Aufrufe().AufDatentraeger(datei.Griff()) == 0 ? 0 : errno;
}

std::vector<std::string> DateienIm(const std::string& ordner) {
    std::vector<std::string> namen;
    DIR* verzeichnis = ::opendir(ordner.c_str());
    if (verzeichnis == nullptr) {
        return namen;
    }
    while (const dirent* eintrag = ::readdir(verzeichnis)) {
        struct stat info {};
        if (::fstatat(::dirfd(verzeichnis), eintrag->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode)) {
            namen.emplace_back(eintrag->d_name);
        }
    }
    ::closedir(verzeichnis);
    return namen;
}

void DateiEntfernen(const std::string& pfad) {
    ::unlink(pfad.c_str());
}

Dateideskriptor TemporaereDateiAnlegen(std::string& name, std::size_t zufallsZeichen,
                                       Neurechte rechte) {
    // 0666 as for any new file: the umask and a folder's default ACL then give the user's rights.
    const mode_t modus = rechte == Neurechte::NurBesitzer ? 0600 : 0666;
    const std::string stamm = name;
    for (int versuch = 0; versuch < 100; ++versuch) {
        name = MitZufallszeichen(stamm, zufallsZeichen);
        const int datei =
            ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, modus);
        if (datei >= 0 || errno != EEXIST) {
            return Dateideskriptor(datei);
        }
    }
    return Dateideskriptor();
}

Dateideskriptor SperrdateiAnlegen(const std::string& pfad) {
    Dateideskriptor datei(
        ::open(pfad.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666));
    // Where the file system has no such locks the file still holds by what it says, as Qt's does.
    if (datei.Offen()) {
        ::flock(datei.Griff(), LOCK_EX | LOCK_NB);
    }
    return datei;
}

// Removed while still locked, it is never there unheld for another process to find.
void SperrdateiEntfernen(Dateideskriptor datei, const std::string& pfad) {
    DateiEntfernen(pfad);
    datei.Schliessen();
}

bool EigenschaftenUebernehmen(Dateigriff datei, const Dateiinfo* bisher) {
    mode_t modus = 0600;
    if (bisher != nullptr) {
        // The old file's owner and group where this process may (as root it may, a user may hand
        // it to a group of theirs); otherwise it stays the saving user's.
        if (::fchown(datei, bisher->Besitzer, bisher->Gruppe) != 0) {
            ::fchown(datei, static_cast<uid_t>(-1), bisher->Gruppe);
        }
        modus = bisher->Modus;
    }
    return ::fchmod(datei, modus) == 0;
}

} // namespace kapsolin
