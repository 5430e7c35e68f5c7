#include "TemporaereDatei.h"

#include "Datendatei.h"
#include "Systemaufrufe.h"

namespace kapsolin {

TemporaereDatei::TemporaereDatei(const std::string& ziel, Neurechte rechte)
    : m_pfad(ziel + std::string(TemporaerZusatz)) {
    m_datei = TemporaereDateiAnlegen(m_pfad, ZufallsZeichen, rechte);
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

} // namespace kapsolin
