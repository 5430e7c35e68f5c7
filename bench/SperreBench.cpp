// Taking and releasing the data file's lock, as every start and end does, against Qt's own lock
// file, which flushes each new lock file to the disk. The folder is the current one, or the one in
// KAPSOLIN_SPERRE_ORDNER: the wait for the disk is the medium's (most on a USB stick).

#include "Dateisperre.h"

#include <QLockFile>
#include <QString>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string IniPfad() {
    const char* ordner = std::getenv("KAPSOLIN_SPERRE_ORDNER");
    const std::filesystem::path pfad =
        std::filesystem::path(ordner != nullptr ? ordner : ".") / "Kapsolin-Bench.ini";
    return pfad.string();
}

void SperreDesProgramms(benchmark::State& state) {
    const std::string pfad = IniPfad();
    for (auto _ : state) {
        kapsolin::Dateisperre sperre(pfad);
        if (sperre.Sperren() != kapsolin::Sperrergebnis::Gesperrt) {
            state.SkipWithError("the lock could not be taken");
            break;
        }
    }
}
BENCHMARK(SperreDesProgramms)->UseRealTime();

void QtsSperre(benchmark::State& state) {
    const QString pfad = QString::fromStdString(kapsolin::SperrPfad(IniPfad()));
    for (auto _ : state) {
        QLockFile sperre(pfad);
        if (!sperre.tryLock(0)) {
            state.SkipWithError("the lock could not be taken");
            break;
        }
    }
}
BENCHMARK(QtsSperre)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
