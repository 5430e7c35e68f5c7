#pragma once

#include "Dateideskriptor.h"
#include "Dateisystem.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace kapsolin {

// A temporary file is named after its target, this and six random characters: no user names a
// file so, and a user who finds one left by a power cut can tell what it is. The PDF is written
// through such a file too.
inline constexpr std::string_view TemporaerZusatz = ".wird-gespeichert-";
inline constexpr std::size_t ZufallsZeichen = 6;

// Whether `name` is that of a temporary file for a target named `zielName`.
bool IstTemporaererName(std::string_view name, std::string_view zielName);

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
