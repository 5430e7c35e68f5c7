#include "Datenpfad.h"
#include "Pfad_win.h"

#include <windows.h>
// After windows.h, which they build on.
#include <array>
#include <knownfolders.h>
#include <shlobj.h>

namespace kapsolin {

namespace {

// The folder as the file system names it: links and junctions followed, short 8.3 names long,
// without a closing separator. Empty where it cannot be opened.
std::wstring Endgueltig(const std::wstring& ordner) {
    const HANDLE griff = CreateFileW(ordner.c_str(), FILE_READ_ATTRIBUTES,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (griff == INVALID_HANDLE_VALUE) {
        return {};
    }
    std::wstring pfad(MAX_PATH, L'\0');
    DWORD laenge = 0;
    while (true) {
        laenge = GetFinalPathNameByHandleW(griff, pfad.data(), static_cast<DWORD>(pfad.size()),
                                           FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        // Too small a buffer gives the length needed, its closing zero counted.
        if (laenge < pfad.size()) {
            break;
        }
        pfad.resize(laenge);
    }
    CloseHandle(griff);
    pfad.resize(laenge);
    if (pfad.starts_with(L"\\\\?\\UNC\\")) {
        pfad.replace(0, 8, L"\\\\");
    } else if (pfad.starts_with(L"\\\\?\\")) {
        pfad.erase(0, 4);
    }
    while (!pfad.empty() && pfad.back() == L'\\') {
        pfad.pop_back();
    }
    return pfad;
}

// Whether `ort` is `ordner` or lies in it; letters compare as the file system does, in any case.
bool Darin(std::wstring_view ort, std::wstring_view ordner) {
    if (ordner.empty() || ort.size() < ordner.size() ||
        CompareStringOrdinal(ort.data(), static_cast<int>(ordner.size()), ordner.data(),
                             static_cast<int>(ordner.size()), TRUE) != CSTR_EQUAL) {
        return false;
    }
    return ort.size() == ordner.size() || ort[ordner.size()] == L'\\';
}

// GetTempPath follows TMP and TEMP; Explorer's copies from a zip may still go to the profile's
// own temporary folder.
std::array<std::wstring, 2> TemporaereOrdner() {
    std::array<std::wstring, 2> ordner;
    std::wstring temp(MAX_PATH + 1, L'\0');
    const DWORD laenge = GetTempPathW(static_cast<DWORD>(temp.size()), temp.data());
    if (laenge > 0 && laenge < temp.size()) {
        temp.resize(laenge);
        ordner[0] = temp;
    }
    wchar_t* lokal = nullptr;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_DEFAULT, nullptr, &lokal))) {
        ordner[1] = std::wstring(lokal) + L"\\Temp";
    }
    CoTaskMemFree(lokal);
    return ordner;
}

} // namespace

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

bool ImTemporaerenOrdner(std::string_view ordner) {
    const std::optional<std::wstring> breit = BreiterPfad(ordner);
    if (!breit || breit->empty()) {
        return false;
    }
    const std::wstring ort = Endgueltig(*breit);
    if (ort.empty()) {
        return false;
    }
    for (const std::wstring& temp : TemporaereOrdner()) {
        if (!temp.empty() && Darin(ort, Endgueltig(temp))) {
            return true;
        }
    }
    return false;
}

} // namespace kapsolin
