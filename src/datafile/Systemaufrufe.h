#pragma once

#include <functional>
#include <sys/types.h>

namespace kapsolin {

// The system calls through which the data-file code reads and writes, as one replaceable set:
// tests make a single call fail (a full disk, a failing flush) without a branch in the program.
// The real calls are the default.
struct Systemaufrufe {
    std::function<ssize_t(int datei, void* puffer, size_t anzahl)> Lesen;
    std::function<ssize_t(int datei, const void* daten, size_t anzahl)> Schreiben;
    std::function<int(int datei)> AufDatentraeger; // fsync
    std::function<int(const char* von, const char* nach)> Umbenennen;
};

const Systemaufrufe& Aufrufe();

// Puts `aufrufe` in place of the current set and returns the set it replaces.
Systemaufrufe AufrufeSetzen(Systemaufrufe aufrufe);

// The calls of the operating system.
Systemaufrufe EchteAufrufe();

} // namespace kapsolin
