#include "Ersetzen_win.h"
#include "Pfad_win.h"
#include "Systemaufrufe.h"

#include <windows.h>
// After windows.h, which it builds on.
#include <aclapi.h>

namespace kapsolin {

namespace {

// ReadFile and WriteFile take at most 4 GiB less one byte per call.
DWORD Blockgroesse(size_t anzahl) {
    return static_cast<DWORD>(anzahl < 0x7FFFFFFF ? anzahl : 0x7FFFFFFF);
}

int Ersetzen(const char* von, const char* nach) {
    const auto quelle = BreiterPfad(von);
    const auto ziel = BreiterPfad(nach);
    if (!quelle || !ziel) {
        SetLastError(ERROR_INVALID_NAME);
        return -1;
    }
    // One rename, so that a kill leaves the old file or the new one. ReplaceFileW would keep the
    // replaced file's attributes itself, but it takes several steps: killed in between (tried
    // under Wine) it left no file at all.
    return MoveFileExW(quelle->c_str(), ziel->c_str(), ErsetzenArt) ? 0 : -1;
}

int Positionieren(Dateigriff datei, std::uint64_t stelle) {
    LARGE_INTEGER ziel{};
    ziel.QuadPart = static_cast<LONGLONG>(stelle);
    return SetFilePointerEx(datei, ziel, nullptr, FILE_BEGIN) ? 0 : -1;
}

// Windows has no call that swaps two files. A second name for the target, made first, keeps the
// replaced file (with whatever was written to it until then); the move then puts it where `von`
// was. The target is never missing, so a kill at any moment leaves the old file or the new one,
// and the second name is one the writer's clean-up knows (`von`'s with its last character
// changed). A volume without hard links (FAT) cannot: ERROR_INVALID_FUNCTION or
// ERROR_NOT_SUPPORTED.
int Tauschen(const char* von, const char* nach) {
    const auto quelle = BreiterPfad(von);
    const auto ziel = BreiterPfad(nach);
    if (!quelle || !ziel || quelle->empty()) {
        SetLastError(ERROR_INVALID_NAME);
        return -1;
    }
    std::wstring zwischen = *quelle;
    zwischen.back() = zwischen.back() == L'0' ? L'1' : L'0';
    // A program that holds the target without letting it be deleted (a scanner, an editor) blocks
    // the replace, and the removal of a second name of that file too. Until it lets go, no second
    // name is made: the sharing violation is one the writer waits out.
    const HANDLE loeschbar =
        CreateFileW(ziel->c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (loeschbar == INVALID_HANDLE_VALUE) {
        return -1;
    }
    CloseHandle(loeschbar);
    // A second name a try before could not remove goes first: a hard link is never made over a
    // name that exists, so every later try would fail.
    if (!DeleteFileW(zwischen.c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND) {
        return -1;
    }
    if (!CreateHardLinkW(zwischen.c_str(), ziel->c_str(), nullptr)) {
        return -1;
    }
    if (Ersetzen(von, nach) != 0) {
        const DWORD fehler = GetLastError();
        DeleteFileW(zwischen.c_str());
        SetLastError(fehler);
        return -1;
    }
    return MoveFileExW(zwischen.c_str(), quelle->c_str(), MOVEFILE_WRITE_THROUGH) ? 0 : -1;
}

// The whole file and anything it may grow to.
constexpr DWORD GanzeDatei = MAXDWORD;

int Sperren(Dateigriff datei, bool exklusiv) {
    OVERLAPPED stelle{};
    const DWORD art = LOCKFILE_FAIL_IMMEDIATELY | (exklusiv ? LOCKFILE_EXCLUSIVE_LOCK : 0);
    return LockFileEx(datei, art, 0, GanzeDatei, GanzeDatei, &stelle) ? 0 : -1;
}

int Entsperren(Dateigriff datei) {
    OVERLAPPED stelle{};
    return UnlockFileEx(datei, 0, GanzeDatei, GanzeDatei, &stelle) ? 0 : -1;
}

} // namespace

Systemaufrufe EchteAufrufe() {
    return {
        .Lesen = [](Dateigriff datei, void* puffer, size_t anzahl) -> ssize_t {
            DWORD gelesen = 0;
            return ReadFile(datei, puffer, Blockgroesse(anzahl), &gelesen, nullptr) ? gelesen : -1;
        },
        .Schreiben = [](Dateigriff datei, const void* daten, size_t anzahl) -> ssize_t {
            DWORD geschrieben = 0;
            return WriteFile(datei, daten, Blockgroesse(anzahl), &geschrieben, nullptr)
                       ? geschrieben
                       : -1;
        },
        .AufDatentraeger = [](Dateigriff datei) { return FlushFileBuffers(datei) ? 0 : -1; },
        .Positionieren = Positionieren,
        .Kuerzen =
            [](Dateigriff datei, std::uint64_t laenge) {
                return Positionieren(datei, laenge) == 0 && SetEndOfFile(datei) ? 0 : -1;
            },
        .Umbenennen = Ersetzen,
        .Tauschen = Tauschen,
        .Sperren = Sperren,
        .Entsperren = Entsperren,
        .RechteSetzen =
            [](Dateigriff datei, unsigned long art, void* dacl) {
                return static_cast<unsigned long>(
                    SetSecurityInfo(datei, SE_FILE_OBJECT, art, nullptr, nullptr,
                                    static_cast<PACL>(dacl), nullptr));
            },
    };
}

int LetzterFehler() {
    return static_cast<int>(GetLastError());
}

void FehlerSetzen(int fehlernummer) {
    SetLastError(static_cast<DWORD>(fehlernummer));
}

int GriffSchliessen(Dateigriff datei) {
    return CloseHandle(datei) ? 0 : -1;
}

} // namespace kapsolin
