#pragma once

#include <string>
#include <string_view>

namespace kapsolin {

enum class DateiStatus {
    Erledigt,
    NichtVorhanden, // reading only: there is no data file yet (nothing to lose)
    // saving only: the new content has replaced the file, but the folder's entry is not known to
    // have reached the disk, so a power cut may still bring back the old file
    NichtGesichert,
    Fehler,
    Geaendert, // saving only: another program changed the file since this window read or wrote it
    Geloescht, // saving only: another program deleted the file since this window read or wrote it
};

// How a read or a save of the data file went, with the reason in German words.
struct DateiErgebnis {
    DateiStatus Status = DateiStatus::Erledigt;
    std::string Grund; // empty when Erledigt

    bool Erledigt() const { return Status == DateiStatus::Erledigt; }
    // A save that could not flush the folder has still put the new content in the file's place:
    // the file holds the new list, though a power cut may undo it.
    bool Geschrieben() const {
        return Status == DateiStatus::Erledigt || Status == DateiStatus::NichtGesichert;
    }
};

// German words for a system error number, for the failures a user can meet with the data file;
// the system's own text for any other.
std::string Fehlergrund(int fehlernummer);

// "step: reason", as a failure of writing a file names the step that failed and why, for the data
// file and the PDF alike; with an error number, its German words are the reason.
std::string Schrittgrund(std::string_view schritt, std::string_view grund);
std::string Schrittgrund(std::string_view schritt, int fehlernummer);

// The reason for a folder in the data file's place.
std::string IstEinOrdner();

// The reason for a data file that exists but is neither a regular file nor a folder.
std::string KeineNormaleDatei();

// The reason for a data file too large to be a list of medications, as found by reading, and for
// a content that would make one.
std::string ZuGrossZumLesen();
std::string ZuGrossZumSpeichern();

// The reason for a data file the user may not write.
std::string Schreibgeschuetzt();

// The reason for a data file on a medium or in a folder that nobody may write (a read-only file
// system, a write-protected stick).
std::string DatentraegerSchreibgeschuetzt();

// The reason for a link that another user planted in a folder that everyone may write.
std::string FremderLink();

} // namespace kapsolin
