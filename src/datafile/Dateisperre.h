#pragma once

#include <memory>
#include <string>

class QLockFile;

namespace kapsolin {

enum class Sperrergebnis {
    Gesperrt,         // this object holds the lock
    BereitsGeoeffnet, // a running program holds it
    OrdnerFehlt,      // the data folder does not exist yet: nothing to lock until it does
    NichtMoeglich,    // no lock can be made there (a read-only medium); nothing else stops a save
};

// The lock that keeps a second window off a data file, as a file beside it. A lock left behind by
// a process that no longer runs (a crash, a kill, a reboot) does not count. Released when the
// object ends.
class Dateisperre {
public:
    explicit Dateisperre(const std::string& iniPfad);
    ~Dateisperre();
    Dateisperre(const Dateisperre&) = delete;
    Dateisperre& operator=(const Dateisperre&) = delete;

    Sperrergebnis Sperren();
    bool Gesperrt() const;

private:
    std::string m_iniPfad;
    std::unique_ptr<QLockFile> m_sperre;
};

// The lock file that belongs to a data file.
std::string SperrPfad(const std::string& iniPfad);

} // namespace kapsolin
