#include "Dateiergebnis.h"

#include "Datenpfad.h"

#include <cerrno>
#include <system_error>

namespace kapsolin {

std::string Fehlergrund(int fehlernummer) {
    switch (fehlernummer) {
    case ENOENT:
        return "Datei oder Ordner nicht vorhanden";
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
        return std::string(IniName) + " ist ein Ordner";
    case EIO:
        return "Ein-/Ausgabefehler";
    case ENAMETOOLONG:
        return "Name zu lang";
    case ELOOP:
        return "Zu viele Verknüpfungen";
    case EFBIG:
        return "Die Datei wird zu groß";
    case 0:
        return "Unbekannte Ursache";
    default:
        return std::generic_category().message(fehlernummer);
    }
}

std::string KeineNormaleDatei() {
    return std::string(IniName) + " ist keine normale Datei";
}

} // namespace kapsolin
