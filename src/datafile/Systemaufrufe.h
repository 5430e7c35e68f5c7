#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <sys/types.h>

namespace kapsolin {

// An open file of the system: a descriptor on POSIX, a HANDLE on Windows.
#ifdef _WIN32
using Dateigriff = void*;
inline Dateigriff const KeinGriff = reinterpret_cast<void*>(static_cast<long long>(-1));
#else
using Dateigriff = int;
inline constexpr Dateigriff KeinGriff = -1;
#endif

// The system calls through which the data-file code reads and writes, as one replaceable set:
// tests make a single call fail (a full disk, a failing flush) without a branch in the program.
// The real calls are the default. A failed call returns -1 and leaves its error number where
// LetzterFehler finds it.
struct Systemaufrufe {
    std::function<ssize_t(Dateigriff datei, void* puffer, size_t anzahl)> Lesen;
    std::function<ssize_t(Dateigriff datei, const void* daten, size_t anzahl)> Schreiben;
    std::function<int(Dateigriff datei)> AufDatentraeger; // fsync, FlushFileBuffers
    // Sets where the next read or write of `datei` begins, counted from the file's start.
    std::function<int(Dateigriff datei, std::uint64_t stelle)> Positionieren;
    // Cuts the file to `laenge` bytes (or lengthens it with zeros).
    std::function<int(Dateigriff datei, std::uint64_t laenge)> Kuerzen;
    // Puts the file `von` in the place of `nach` in one step (on Windows writing through to the
    // disk).
    std::function<int(const char* von, const char* nach)> Umbenennen;
    // Swaps the files `von` and `nach` in one step: the file that was at `nach` is then at `von`.
    // Where the file system cannot, fails with an error that TauschenUnmoeglich names.
    std::function<int(const char* von, const char* nach)> Tauschen;
    // Takes an advisory lock on the whole file without waiting: shared to read, exclusive to
    // write (flock on POSIX; LockFileEx on Windows, where the lock also keeps other programs from
    // reading or writing the bytes). Fails with an error that AndersGesperrt names while another
    // holder's lock stands in the way.
    std::function<int(Dateigriff datei, bool exklusiv)> Sperren;
    std::function<int(Dateigriff datei)> Entsperren;
#ifdef _WIN32
    // Sets a file's DACL (SetSecurityInfo); `art` says among others whether the DACL is protected
    // from the folder's rights. ERROR_SUCCESS or the error.
    std::function<unsigned long(Dateigriff datei, unsigned long art, void* dacl)> RechteSetzen;
#endif
};

const Systemaufrufe& Aufrufe();

// Puts `aufrufe` in place of the current set and returns the set it replaces.
Systemaufrufe AufrufeSetzen(Systemaufrufe aufrufe);

// The calls of the operating system.
Systemaufrufe EchteAufrufe();

// The error number of the last failed call: errno on POSIX, GetLastError() on Windows.
int LetzterFehler();
void FehlerSetzen(int fehlernummer);

// Writes every byte of `inhalt` through the current set, going on after a short count; false with
// the error where LetzterFehler finds it (a full disk when nothing more could be written).
bool AllesSchreiben(Dateigriff datei, std::string_view inhalt);

// Flushes the file's data to the disk through the current set; false with the error where
// LetzterFehler finds it.
bool Flushen(Dateigriff datei);

// Closes an open file: 0, or -1 with the error where LetzterFehler finds it.
int GriffSchliessen(Dateigriff datei);

// The advisory lock the program's readers and its in-place save take on the data file, so that no
// reader of the program takes the file halfway through a save: shared while it is read, exclusive
// while it is written in place. Waits a few seconds at most for another holder; where the file
// system has no such locks the file is used without. Released when the object ends.
class Zugriffssperre {
public:
    Zugriffssperre(Dateigriff datei, bool exklusiv);
    ~Zugriffssperre();
    Zugriffssperre(const Zugriffssperre&) = delete;
    Zugriffssperre& operator=(const Zugriffssperre&) = delete;

    // False where another holder kept its lock past the wait; LetzterFehler then says so.
    bool Frei() const { return m_frei; }

private:
    Dateigriff m_datei;
    bool m_frei = true;
    bool m_gehalten = false;
};

} // namespace kapsolin
