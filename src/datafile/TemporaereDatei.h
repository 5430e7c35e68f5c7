#pragma once

#include "Dateideskriptor.h"
#include "Dateisystem.h"

#include <string>

namespace kapsolin {

// The temporary file beside a target that is to take the target's place in one rename: named
// after the target with TemporaerZusatz and random characters, open for writing. When the object
// ends it is closed and removed, unless a rename took it into the target's place. The data file's
// save and the PDF are written through it.
class TemporaereDatei {
public:
    explicit TemporaereDatei(const std::string& ziel, Neurechte rechte = Neurechte::NurBesitzer);
    ~TemporaereDatei();
    TemporaereDatei(const TemporaereDatei&) = delete;
    TemporaereDatei& operator=(const TemporaereDatei&) = delete;

    // Not open where the file could not be made; LetzterFehler says why.
    Dateideskriptor& Datei() { return m_datei; }
    const std::string& Pfad() const { return m_pfad; }

    // Renames the file over `ziel` in one step; false with the error where LetzterFehler finds it.
    bool Umbenennen(const std::string& ziel);
    // The file lies where it is no longer this object's to remove.
    void Umbenannt() { m_umbenannt = true; }

private:
    std::string m_pfad;
    Dateideskriptor m_datei;
    bool m_angelegt = false;
    bool m_umbenannt = false;
};

} // namespace kapsolin
