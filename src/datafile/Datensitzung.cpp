/*
 * Guards one data file through a session: the lock is tried, the file is loaded, and saves are
 * then checked against what was last read or written. Loading and successful writes both refresh
 * the remembered state, which the next save hands down for comparison. A save passes the
 * read-error check, the temporary-folder question and, where the file has changed meanwhile, the
 * user's decision before it counts.
 */
#include "Datensitzung.h"

#include "Datendatei.h"
#include "Datenpfad.h"

#include <utility>

namespace kapsolin {

// The lock gets the member, not the moved-from parameter, so m_iniPfad must stay declared before
// m_sperre.
Datensitzung::Datensitzung(std::string iniPfad, bool ordnerAnlegen, bool imTemporaerenOrdner)
    : m_iniPfad(std::move(iniPfad)), m_ordnerAnlegen(ordnerAnlegen),
      m_imTemporaerenOrdner(imTemporaerenOrdner), m_sperre(m_iniPfad, ordnerAnlegen) {}

Oeffnungsergebnis Datensitzung::AlleinOeffnen() {
    switch (m_sperre.Sperren()) {
    case Sperrergebnis::BereitsGeoeffnet:
        return {false, "Kapsolin ist bereits geöffnet.", ""};
    case Sperrergebnis::KeinSperrvermerk: {
        const std::string& hindernis = m_sperre.Hindernis();
        return {false,
                hindernis.substr(OrdnerAus(hindernis).size()) +
                    " ist kein Sperrvermerk: bitte entfernen.",
                hindernis};
    }
    // These three outcomes fall through to the default result, whose Oeffnen is true.
    case Sperrergebnis::Gesperrt:
    case Sperrergebnis::OrdnerFehlt:
    case Sperrergebnis::NichtMoeglich:
        break;
    }
    return {};
}

DateiErgebnis Datensitzung::Laden() {
    // DatenLaden leaves values without a key untouched, so a reload must start from empty ones.
    m_dateiwerte = {};
    const DateiErgebnis geladen = DatenLaden(m_iniPfad, m_dateiwerte, &m_stand);
    // A missing file is no read error, so a first save can still create it. Each load decides this
    // anew.
    m_lesefehler = !geladen.Erledigt() && geladen.Status != DateiStatus::NichtVorhanden;
    return geladen;
}

Speicherergebnis Datensitzung::Speichern(const std::array<GespeicherteZeile, AnzahlZeilen>& zeilen,
                                         std::string_view heuteText, const Aenderungsfrage& fragen,
                                         const Ortsfrage& ortFragen) {
    // What the unread file holds was never on the screen: writing would destroy it.
    if (m_lesefehler) {
        return {Speicherausgang::NichtGelesen, {}};
    }
    // A list saved where the system clears it is lost all the same; saving there is a choice.
    if (m_imTemporaerenOrdner && !m_ortBestaetigt) {
        if (!ortFragen || !ortFragen()) {
            return {Speicherausgang::Abgebrochen, {}};
        }
        m_ortBestaetigt = true;
    }
    const GespeicherteWerte neu{zeilen, std::string(heuteText)};
    const std::string inhalt = Dateiinhalt(neu, heuteText);
    // The first try compares with m_stand; only TrotzdemSpeichern repeats it without a comparison.
    DateiErgebnis geschrieben = Schreiben(inhalt, false);
    const bool geloescht = geschrieben.Status == DateiStatus::Geloescht;
    if (geschrieben.Status == DateiStatus::Geaendert || geloescht) {
        switch (fragen(geschrieben.Grund, !geloescht)) {
        case Aenderungsantwort::Abbrechen:
            return {Speicherausgang::Abgebrochen, {}};
        case Aenderungsantwort::NeuLaden:
            // Only reports the choice: the caller has to call Laden itself.
            return {Speicherausgang::NeuLaden, {}};
        case Aenderungsantwort::TrotzdemSpeichern:
            geschrieben = Schreiben(inhalt, true);
            break;
        }
    }
    // Judges the last attempt, so a forced write that fails ends here too, with m_dateiwerte
    // unchanged.
    if (!geschrieben.Geschrieben()) {
        return {Speicherausgang::NichtGespeichert, geschrieben.Grund};
    }
    m_dateiwerte = neu;
    return {geschrieben.Erledigt() ? Speicherausgang::Gespeichert : Speicherausgang::Ungesichert,
            geschrieben.Grund};
}

// Once the file holds `inhalt`, the next save compares with it.
DateiErgebnis Datensitzung::Schreiben(const std::string& inhalt, bool trotzAenderung) {
    const DateiErgebnis geschrieben =
        InhaltSpeichern(m_iniPfad, inhalt, m_ordnerAnlegen, trotzAenderung ? nullptr : &m_stand);
    if (geschrieben.Geschrieben()) {
        // Also done when the content was written but not secured on disk, or the next save would
        // take this one for another program's change.
        m_stand = {true, inhalt};
    }
    return geschrieben;
}

} // namespace kapsolin
