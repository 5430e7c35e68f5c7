#pragma once

#include "Dateiergebnis.h"
#include "Dateisperre.h"
#include "Dateistand.h"
#include "GespeicherteWerte.h"

#include <string>
#include <string_view>

namespace kapsolin {

// A window's hold on its data file for the window's whole life: the lock that keeps a second
// window off it, the file as this window last read or wrote it, and whether it could be read at
// start. A save over another program's change is refused until the caller insists.
class Datensitzung {
public:
    // `ordnerAnlegen`: the file's folder may not exist yet; the lock creates it for its owner only
    // (the installed form keeps the file in the user's configuration folder), so that a second
    // start meets the lock on first use too.
    Datensitzung(std::string iniPfad, bool ordnerAnlegen);

    const std::string& IniPfad() const { return m_iniPfad; }

    // Takes the lock.
    Sperrergebnis Sperren();
    // The lock file's path, for a box that asks the user to remove what stands there.
    std::string Sperrdatei() const;

    // Reads the file into `werte` and keeps what was read for the next save to compare with.
    // Anything but a missing file that cannot be read makes this a session that never saves.
    DateiErgebnis Laden(GespeicherteWerte& werte);
    bool Lesefehler() const { return m_lesefehler; }

    // Writes the values with `heuteText` as the saving date. Geaendert or Geloescht, with nothing
    // written, while another program has changed, created or deleted the file since this session
    // last read or wrote it, unless `trotzAenderung`. Fehler after a read error at start: what
    // the unread file holds must not be destroyed.
    DateiErgebnis Speichern(const GespeicherteWerte& werte, std::string_view heuteText,
                            bool trotzAenderung);

private:
    std::string m_iniPfad;
    bool m_ordnerAnlegen;
    Dateisperre m_sperre;
    Dateistand m_stand;
    bool m_lesefehler = false;
};

} // namespace kapsolin
