#include "Datensitzung.h"

#include "Datendatei.h"
#include "Datenpfad.h"

#include <utility>

namespace kapsolin {

Datensitzung::Datensitzung(std::string iniPfad, bool ordnerAnlegen)
    : m_iniPfad(std::move(iniPfad)), m_ordnerAnlegen(ordnerAnlegen),
      m_sperre(m_iniPfad, ordnerAnlegen) {}

Sperrergebnis Datensitzung::Sperren() {
    return m_sperre.Sperren();
}

std::string Datensitzung::Sperrdatei() const {
    return SperrPfad(m_iniPfad);
}

DateiErgebnis Datensitzung::Laden(GespeicherteWerte& werte) {
    const DateiErgebnis geladen = DatenLaden(m_iniPfad, werte, &m_stand);
    m_lesefehler = !geladen.Erledigt() && geladen.Status != DateiStatus::NichtVorhanden;
    return geladen;
}

DateiErgebnis Datensitzung::Speichern(const GespeicherteWerte& werte, std::string_view heuteText,
                                      bool trotzAenderung) {
    if (m_lesefehler) {
        return {DateiStatus::Fehler,
                std::string(IniName) + " konnte beim Start nicht gelesen werden"};
    }
    const DateiErgebnis gespeichert = DatenSpeichern(m_iniPfad, werte, heuteText, m_ordnerAnlegen,
                                                     trotzAenderung ? nullptr : &m_stand);
    // Written but not known to be on the disk: the file holds the new list all the same.
    if (!gespeichert.Erledigt() && gespeichert.Status != DateiStatus::NichtGesichert) {
        return gespeichert;
    }
    m_stand = {true, Dateiinhalt(werte, heuteText)};
    return gespeichert;
}

} // namespace kapsolin
