/*
 * Fills the table of file operations with the POSIX calls, one lambda without captures per entry.
 * The entries report failure as -1 and leave the reason in errno, which LetzterFehler reads and
 * FehlerSetzen writes, so the reason must be fetched before another call changes it.
 */
#include "Systemaufrufe.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace kapsolin {

Systemaufrufe EchteAufrufe() {
    return {
        .Lesen = [](int datei, void* puffer,
                    size_t anzahl) { return ::read(datei, puffer, anzahl); },
        .Schreiben = [](int datei, const void* daten,
                        size_t anzahl) { return ::write(datei, daten, anzahl); },
        .AufDatentraeger = [](int datei) { return ::fsync(datei); },
        .Positionieren =
            [](int datei, std::uint64_t stelle) {
                // lseek returns the new offset, not 0, so reaching the wanted offset is mapped to
                // 0 and anything else to -1.
                return ::lseek(datei, static_cast<off_t>(stelle), SEEK_SET) ==
                               static_cast<off_t>(stelle)
                           ? 0
                           : -1;
            },
        .Kuerzen =
            [](int datei, std::uint64_t laenge) {
                return ::ftruncate(datei, static_cast<off_t>(laenge));
            },
        .Umbenennen = [](const char* von, const char* nach) { return std::rename(von, nach); },
        .Tauschen =
            [](const char* von, const char* nach) {
                // Swaps the two names in one atomic step; both must exist, and the file system
                // must support the exchange.
                return ::renameat2(AT_FDCWD, von, AT_FDCWD, nach, RENAME_EXCHANGE);
            },
        .Sperren =
            [](int datei, bool exklusiv) {
                // LOCK_NB makes a held lock fail at once instead of blocking the program.
                return ::flock(datei, (exklusiv ? LOCK_EX : LOCK_SH) | LOCK_NB);
            },
        .Entsperren = [](int datei) { return ::flock(datei, LOCK_UN); },
    };
}

int LetzterFehler() {
    return errno;
}

void FehlerSetzen(int fehlernummer) {
    errno = fehlernummer;
}

int GriffSchliessen(Dateigriff datei) {
    return ::close(datei);
}

} // namespace kapsolin
