#pragma once

#include "Dateideskriptor.h"

#include <memory>
#include <string>

class QLockFile;

namespace kapsolin {

enum class Sperrergebnis {
    Gesperrt,         // this object holds the lock
    BereitsGeoeffnet, // a running program holds it
    OrdnerFehlt,      // the data folder does not exist and was not to be created
    NichtMoeglich,    // no lock can be made there (a read-only medium); nothing else stops a save
    KeinSperrvermerk, // a folder, a link or another non-file has the lock file's name, or that of
                      // the guard of its removal (Hindernis): no program made it, none can take
                      // it, and only the user can remove it
};

// The lock that keeps a second window off a data file, as a file beside it. A lock left behind by
// a process that no longer runs (a crash, a kill, a reboot, a power cut) does not count. Released
// when the object ends.
class Dateisperre {
public:
    // With `ordnerAnlegen` Sperren first creates the data file's missing folders, each for its
    // owner only, as the first save would: a second start finds the lock on first use too.
    explicit Dateisperre(const std::string& iniPfad, bool ordnerAnlegen = false);
    ~Dateisperre();
    Dateisperre(const Dateisperre&) = delete;
    Dateisperre& operator=(const Dateisperre&) = delete;

    Sperrergebnis Sperren();
    bool Gesperrt() const;
    // After KeinSperrvermerk: the path of what is no lock.
    const std::string& Hindernis() const { return m_hindernis; }

private:
    bool NeuAnlegen();

    std::string m_iniPfad;
    bool m_ordnerAnlegen;
    std::string m_sperrPfad;
    std::string m_hindernis;
    // Held through a lock file made here where there was none, or through Qt's lock where one was
    // there and its owner gone.
    Dateideskriptor m_neu;
    std::unique_ptr<QLockFile> m_sperre;
};

// The lock file that belongs to a data file: beside the file a link leads to, where the data
// file's rule lets a save follow it, so that a second window through a link finds the lock too.
// A hard link (the same file under another name) cannot be told by its name: it has a lock of its
// own.
std::string SperrPfad(const std::string& iniPfad);

} // namespace kapsolin
