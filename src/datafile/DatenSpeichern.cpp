#include "Datendatei.h"
#include "Schluessel.h"
#include "Systemaufrufe.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kapsolin {

namespace {

constexpr int MaxVerknuepfungen = 40;

DateiErgebnis Fehlschlag(const char* schritt, int fehlernummer) {
    return {DateiStatus::Fehler, std::string(schritt) + ": " + Fehlergrund(fehlernummer)};
}

std::string Ordner(const std::string& pfad) {
    const std::string ordner = OrdnerAus(pfad);
    return ordner.empty() ? "./" : ordner;
}

// The file a link points to, through any chain of links; the path itself when it is no link. The
// target may not exist yet: a save then creates it.
bool LinkZiel(std::string& pfad) {
    for (int stufe = 0; stufe < MaxVerknuepfungen; ++stufe) {
        struct stat info {};
        if (::lstat(pfad.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return true;
        }
        std::string ziel(PATH_MAX, '\0');
        const ssize_t laenge = ::readlink(pfad.c_str(), ziel.data(), ziel.size());
        if (laenge < 0) {
            return true;
        }
        ziel.resize(static_cast<std::size_t>(laenge));
        pfad = ziel.starts_with('/') ? ziel : OrdnerAus(pfad) + ziel;
    }
    errno = ELOOP;
    return false;
}

// Creates the missing folders of the path, each for its owner only.
void OrdnerAnlegen(const std::string& ordner) {
    for (std::size_t pos = ordner.find('/', 1); pos != std::string::npos;
         pos = ordner.find('/', pos + 1)) {
        ::mkdir(ordner.substr(0, pos).c_str(), 0700);
    }
}

// Writes every byte, going on after a short count; a full disk often shows only on the write
// after one that was cut short.
bool AllesSchreiben(int datei, const std::string& inhalt) {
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

// The whole content written over the file itself: only where no temporary file can be made
// beside it. Not atomic, but every byte and the flush are checked.
DateiErgebnis AnOrtUndStelleSchreiben(const std::string& ziel, const std::string& inhalt) {
    const int datei = ::open(ziel.c_str(), O_WRONLY | O_CLOEXEC);
    if (datei < 0) {
        return Fehlschlag("Die Datei kann nicht angelegt werden", errno);
    }
    const char* schritt = nullptr;
    if (!AllesSchreiben(datei, inhalt) ||
        ::ftruncate(datei, static_cast<off_t>(inhalt.size())) != 0) {
        schritt = "Schreibfehler";
    } else if (Aufrufe().AufDatentraeger(datei) != 0) {
        schritt = "Die Datei kann nicht auf den Datenträger geschrieben werden";
    }
    const int fehler = errno;
    if (::close(datei) != 0 && schritt == nullptr) {
        return Fehlschlag("Schreibfehler", errno);
    }
    return schritt == nullptr ? DateiErgebnis{} : Fehlschlag(schritt, fehler);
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
                             std::string_view heuteText, bool ordnerAnlegen,
                             const Dateistand* erwartet) {
    const std::string inhalt = Dateiinhalt(werte, heuteText);
    std::string ziel = iniPfad;
    if (!LinkZiel(ziel)) {
        return Fehlschlag("Die Datei kann nicht angelegt werden", errno);
    }
    const std::string ordner = Ordner(ziel);
    if (ordnerAnlegen) {
        OrdnerAnlegen(ordner);
    }

    mode_t modus = 0600;
    struct stat bisher {};
    const bool vorhanden = ::stat(ziel.c_str(), &bisher) == 0;
    if (vorhanden) {
        if (S_ISDIR(bisher.st_mode)) {
            return Fehlschlag("Die Datei kann nicht angelegt werden", EISDIR);
        }
        modus = bisher.st_mode & 07777;
    }

    std::string temporaer = ziel + ".XXXXXX";
    const int datei = ::mkostemp(temporaer.data(), O_CLOEXEC);
    if (datei < 0) {
        const int fehler = errno;
        if (vorhanden && (fehler == EACCES || fehler == EPERM)) {
            const DateiErgebnis unveraendert = DateistandPruefen(ziel, erwartet);
            if (!unveraendert.Erledigt()) {
                return unveraendert;
            }
            return AnOrtUndStelleSchreiben(ziel, inhalt);
        }
        return Fehlschlag("Die Datei kann nicht angelegt werden", fehler);
    }
    const char* schritt = nullptr;
    if (!AllesSchreiben(datei, inhalt)) {
        schritt = "Schreibfehler";
    } else if (::fchmod(datei, modus) != 0) {
        schritt = "Die Datei kann nicht angelegt werden";
    } else if (Aufrufe().AufDatentraeger(datei) != 0) {
        schritt = "Die Datei kann nicht auf den Datenträger geschrieben werden";
    }
    int fehler = errno;
    if (::close(datei) != 0 && schritt == nullptr) {
        schritt = "Schreibfehler";
        fehler = errno;
    }
    // Checked last before the replace, so a change made while this save ran is caught too.
    if (schritt == nullptr) {
        const DateiErgebnis unveraendert = DateistandPruefen(ziel, erwartet);
        if (!unveraendert.Erledigt()) {
            ::unlink(temporaer.c_str());
            return unveraendert;
        }
    }
    if (schritt == nullptr && Aufrufe().Umbenennen(temporaer.c_str(), ziel.c_str()) != 0) {
        schritt = "Die Datei kann nicht ersetzt werden";
        fehler = errno;
    }
    if (schritt != nullptr) {
        ::unlink(temporaer.c_str());
        return Fehlschlag(schritt, fehler);
    }

    // Until the folder is flushed, a power cut may bring back the old file or none at all.
    const int ordnerDatei = ::open(ordner.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (ordnerDatei < 0) {
        return Fehlschlag("Der Ordner kann nicht auf den Datenträger geschrieben werden", errno);
    }
    const bool gesichert = Aufrufe().AufDatentraeger(ordnerDatei) == 0;
    fehler = errno;
    ::close(ordnerDatei);
    if (!gesichert) {
        return Fehlschlag("Der Ordner kann nicht auf den Datenträger geschrieben werden", fehler);
    }
    return {};
}

} // namespace kapsolin
