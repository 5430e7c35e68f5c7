#pragma once

#include "Dateiergebnis.h"
#include "Dateisperre.h"
#include "Dateistand.h"
#include "GespeicherteWerte.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace kapsolin {

// Whether a window may open on its data file once the lock was tried. Where no lock can be made
// (a read-only medium) it opens without one. Otherwise the program ends after a box with `Grund`
// and, where the user must act on a file, its path.
struct Oeffnungsergebnis {
    bool Oeffnen = true;
    std::string Grund;
    std::string Pfad;
};

// What the user chose when a save met another program's change.
enum class Aenderungsantwort { TrotzdemSpeichern, NeuLaden, Abbrechen };

// Asks the user about another program's change that `grund` names; reading the file again is
// offered only where `neuLadbar` (a deleted file cannot be read again).
using Aenderungsfrage = std::function<Aenderungsantwort(const std::string& grund, bool neuLadbar)>;

// Asks the user whether to save in a folder the system clears all the same; true for yes.
using Ortsfrage = std::function<bool()>;

// How a save ended, as the window must show it.
enum class Speicherausgang {
    Gespeichert,      // the file holds the new list
    Ungesichert,      // it holds it, but a power cut may still undo that: Grund says why
    NichtGespeichert, // nothing was written: Grund says why
    NichtGelesen, // refused: the file could not be read at start and its content was never shown
    Abgebrochen,  // the user kept the other program's change and what was typed, or chose not
                  // to save in a temporary folder
    NeuLaden,     // the user chose to read the file again as the other program left it
};

struct Speicherergebnis {
    Speicherausgang Ausgang = Speicherausgang::Gespeichert;
    std::string Grund;
};

// A window's hold on its data file for the window's whole life: the lock that keeps a second
// window off it, the file's values as this window last read or wrote them, and whether it could be
// read at start. A save over another program's change happens only once the user has said so.
class Datensitzung {
public:
    // `ordnerAnlegen`: the file's folder may not exist yet; the lock creates it for its owner only
    // (the installed form keeps the file in the user's configuration folder), so that a second
    // start meets the lock on first use too. `imTemporaerenOrdner`: the folder is one the system
    // clears (ImTemporaerenOrdner), so a list saved there would be lost.
    Datensitzung(std::string iniPfad, bool ordnerAnlegen, bool imTemporaerenOrdner = false);

    const std::string& IniPfad() const { return m_iniPfad; }
    bool ImTemporaerenOrdner() const { return m_imTemporaerenOrdner; }

    // Takes the lock, and says whether the window may open.
    Oeffnungsergebnis AlleinOeffnen();

    // Reads the file; its values are then Dateiwerte(). Anything but a missing file that cannot be
    // read makes this a session that never saves.
    DateiErgebnis Laden();
    bool Lesefehler() const { return m_lesefehler; }

    // The file's values as this session last read or wrote them; after a save, with the day of the
    // save as the saving date.
    const GespeicherteWerte& Dateiwerte() const { return m_dateiwerte; }

    // Writes the rows with `heuteText` as the saving date. Where another program has changed,
    // created or deleted the file since this session last read or wrote it, nothing is written
    // until `fragen` has answered: TrotzdemSpeichern writes over the change, the other answers
    // write nothing. In a temporary folder the session's first save writes only once `ortFragen`
    // has said yes; without it nothing is written there.
    Speicherergebnis Speichern(const std::array<GespeicherteZeile, AnzahlZeilen>& zeilen,
                               std::string_view heuteText, const Aenderungsfrage& fragen,
                               const Ortsfrage& ortFragen = {});

private:
    DateiErgebnis Schreiben(const std::string& inhalt, bool trotzAenderung);

    std::string m_iniPfad;
    bool m_ordnerAnlegen;
    bool m_imTemporaerenOrdner;
    // The user chose to save in the temporary folder; not asked again in this session.
    bool m_ortBestaetigt = false;
    Dateisperre m_sperre;
    GespeicherteWerte m_dateiwerte;
    Dateistand m_stand;
    bool m_lesefehler = false;
};

} // namespace kapsolin
