#include "Datenpfad.h"
#include "Pfad_win.h"

#include <windows.h>
// After windows.h, which they build on.
#include <knownfolders.h>
#include <shlobj.h>

namespace kapsolin {

std::string_view PfadTrenner() {
    return "/\\:";
}

std::string ProgrammDatenordner() {
    // The path may be longer than MAX_PATH; the buffer grows until it holds it.
    std::wstring pfad(MAX_PATH, L'\0');
    while (true) {
        const DWORD laenge =
            GetModuleFileNameW(nullptr, pfad.data(), static_cast<DWORD>(pfad.size()));
        if (laenge == 0) {
            return {};
        }
        if (laenge < pfad.size()) {
            pfad.resize(laenge);
            return OrdnerAus(Utf8Pfad(pfad));
        }
        pfad.resize(pfad.size() * 2);
    }
}

std::string KonfigurationsDatenordner() {
    wchar_t* ordner = nullptr;
    std::string ergebnis;
    if (SUCCEEDED(
            SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &ordner))) {
        ergebnis = Utf8Pfad(ordner) + "\\Kapsolin\\";
    }
    CoTaskMemFree(ordner);
    return ergebnis;
}

} // namespace kapsolin
