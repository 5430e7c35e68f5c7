/*
 * Turns a Windows error code into a short German reason. Codes named in the switch get fixed
 * wording, other codes get the system's message, trimmed and converted to UTF-8, and a code the
 * system has no text for is given as a bare number.
 */
#include "Dateiergebnis.h"
#include "Pfad_win.h"

#include <windows.h>

namespace kapsolin {

std::string Fehlergrund(int fehlernummer) {
    switch (static_cast<DWORD>(fehlernummer)) {
    case ERROR_FILE_NOT_FOUND:
        return "Datei oder Ordner nicht vorhanden";
    case ERROR_PATH_NOT_FOUND:
        return "Der Ordner ist nicht vorhanden";
    case ERROR_ACCESS_DENIED:
        return "Keine Berechtigung";
    case ERROR_SHARING_VIOLATION:
        return "Die Datei wird von einem anderen Programm benutzt";
    case ERROR_LOCK_VIOLATION:
        return "Ein anderes Programm hat die Datei gesperrt";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return "Kein Platz mehr auf dem Datenträger";
    case ERROR_WRITE_PROTECT:
        return "Der Datenträger ist schreibgeschützt";
    case ERROR_FILENAME_EXCED_RANGE:
        return "Name zu lang";
    case ERROR_BAD_NETPATH:
    case ERROR_NETNAME_DELETED:
    case ERROR_BAD_NET_NAME:
    case ERROR_UNEXP_NET_ERR:
    case ERROR_DEV_NOT_EXIST:
        return "Die Netzwerkverbindung ist nicht mehr vorhanden";
    case ERROR_SUCCESS:
        return "Unbekannte Ursache";
    default:
        break;
    }
    // The system's own words, in the language of the user's Windows.
    wchar_t* text = nullptr;
    // FORMAT_MESSAGE_ALLOCATE_BUFFER makes the call store a new buffer's address in `text`, hence
    // the cast of a pointer to the pointer. No arguments are passed, so placeholders such as %1
    // must stay unexpanded.
    const DWORD laenge = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(fehlernummer), 0, reinterpret_cast<wchar_t*>(&text), 0,
        nullptr);
    // On failure the length is 0 and `text` is still null, which gives an empty string here.
    std::wstring grund(text != nullptr ? text : L"", laenge);
    // The buffer has to be freed by the caller, after the copy above; null is allowed.
    LocalFree(text);
    // System messages usually end in a full stop and a line break: "abc.\r\n" becomes "abc".
    while (!grund.empty() && (grund.back() == L'\n' || grund.back() == L'\r' ||
                              grund.back() == L'.' || grund.back() == L' ')) {
        grund.pop_back();
    }
    return grund.empty() ? "Systemfehler " + std::to_string(fehlernummer) : Utf8Pfad(grund);
}

} // namespace kapsolin
