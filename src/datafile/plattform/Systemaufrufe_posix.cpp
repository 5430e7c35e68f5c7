#include "Systemaufrufe.h"

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace kapsolin {

Systemaufrufe EchteAufrufe() {
    return {
        .Lesen = [](int datei, void* puffer,
                    size_t anzahl) { return ::read(datei, puffer, anzahl); },
        .Schreiben = [](int datei, const void* daten,
                        size_t anzahl) { return ::write(datei, daten, anzahl); },
        .AufDatentraeger = [](int datei) { return ::fsync(datei); },
        .Umbenennen = [](const char* von, const char* nach) { return std::rename(von, nach); },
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
