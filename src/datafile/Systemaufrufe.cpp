#include "Systemaufrufe.h"

#include <cstdio>
#include <unistd.h>

namespace kapsolin {

namespace {

Systemaufrufe& Aktuell() {
    static Systemaufrufe aufrufe = EchteAufrufe();
    return aufrufe;
}

} // namespace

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

const Systemaufrufe& Aufrufe() {
    return Aktuell();
}

Systemaufrufe AufrufeSetzen(Systemaufrufe aufrufe) {
    std::swap(Aktuell(), aufrufe);
    return aufrufe;
}

} // namespace kapsolin
