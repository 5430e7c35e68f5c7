/*
 * Turns an errno value into a short German reason for a message. The codes named in the switch get
 * fixed wording, and the rest fall back on the C library's own description. Only the argument is
 * read, not errno itself, so a caller must take the number before another call overwrites it.
 */
#include "Dateiergebnis.h"

#include <cerrno>
#include <system_error>

namespace kapsolin {

std::string Fehlergrund(int fehlernummer) {
    switch (fehlernummer) {
    case ENOENT:
        return "Datei oder Ordner nicht vorhanden";
    case ENOTDIR:
        return "Ein Teil des Pfades ist kein Ordner";
    case EACCES:
    case EPERM:
        return "Keine Berechtigung";
    case ENOSPC:
        return "Kein Platz mehr auf dem Datenträger";
#ifdef EDQUOT
    case EDQUOT:
        return "Speicherkontingent überschritten";
#endif
    case EROFS:
        return "Das Dateisystem ist schreibgeschützt";
    case EISDIR:
        return IstEinOrdner();
    case EIO:
        return "Ein-/Ausgabefehler";
    case ENAMETOOLONG:
        return "Name zu lang";
    case ELOOP:
        return "Zu viele Verknüpfungen";
    case EFBIG:
        return "Die Datei wird zu groß";
    case EBUSY:
        return "Datei oder Gerät belegt";
    case ETXTBSY:
        return "Die Datei ist belegt";
    // A non-blocking flock fails with this code while another open file holds a conflicting lock.
    case EWOULDBLOCK:
        return "Ein anderes Programm hat die Datei gesperrt";
    case EMFILE:
        return "Zu viele offene Dateien";
    case ENFILE:
        return "Zu viele offene Dateien im System";
    case ESTALE:
        return "Veralteter Verweis auf eine Netzwerkfreigabe";
    case EXDEV:
        return "Nicht über Dateisystemgrenzen hinweg möglich";
    // Zero means no error was recorded; the library's text for it would read like a success.
    case 0:
        return "Unbekannte Ursache";
    default:
        return std::generic_category().message(fehlernummer);
    }
}

} // namespace kapsolin
