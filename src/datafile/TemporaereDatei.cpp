/*
 * Ties a temporary file to an object's life: the constructor creates it, the destructor removes it
 * unless m_umbenannt is set, and a name test recognises such files.
 */
#include "TemporaereDatei.h"

#include "Systemaufrufe.h"

#include <algorithm>
#include <cctype>

namespace kapsolin {

TemporaereDatei::TemporaereDatei(const std::string& ziel, Neurechte rechte)
    : m_pfad(ziel + std::string(TemporaerZusatz)) {
    // m_pfad goes in as the stem and comes back with the random characters appended.
    m_datei = TemporaereDateiAnlegen(m_pfad, ZufallsZeichen, rechte);
    // Kept apart because m_datei is already reset when the destructor asks whether a file was
    // made.
    m_angelegt = m_datei.Offen();
}

TemporaereDatei::~TemporaereDatei() {
    // Windows removes no file that is still open.
    m_datei = Dateideskriptor();
    if (m_angelegt && !m_umbenannt) {
        DateiEntfernen(m_pfad);
    }
}

bool TemporaereDatei::Umbenennen(const std::string& ziel) {
    if (Aufrufe().Umbenennen(m_pfad.c_str(), ziel.c_str()) != 0) {
        return false;
    }
    m_umbenannt = true;
    return true;
}

bool IstTemporaererName(std::string_view name, std::string_view zielName) {
    // For Kapsolin.ini the length must be 12 + 18 + 6 = 36.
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

} // namespace kapsolin
