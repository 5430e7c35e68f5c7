// DatenLaden on large files of junk lines, beside a plain count of line ends over the same
// blocks, with the peak memory of each run.

#include "BlockweiseLesen.h"
#include "Datendatei.h"

#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

namespace {

namespace fs = std::filesystem;
using namespace kapsolin;

constexpr std::size_t KiB = 1024;
// Up to the largest file the reader takes; a larger one is refused before it is read.
constexpr std::array<std::size_t, 3> Groessen{64 * KiB, 256 * KiB, GroessteDatei};

// Lines of 20 to 80 bytes; several begin like a key, so the reader compares a few bytes before
// it can skip them.
constexpr std::array<std::string_view, 8> JunkZeilen{
    "Medikamente-Liste vom 03.02.2026",
    "Vorratshaltung: Schrank 2, Fach links oben, hinter den Verbandsachen",
    "Einnahmeplan siehe Beiblatt",
    "LetztesDatumAlt=01.01.2025",
    "; Kommentar: diese Zeile gehoert zu keinem Schluessel und wird ueberlesen",
    "Notiz: Apotheke am Markt anrufen",
    "Vorrat-Summe=118",
    "Medikament-Reserve=nicht belegt, bitte nachfragen",
};

// The 31 real lines first, then junk lines with CR LF, as the program writes its lines.
void DateiErzeugen(const fs::path& pfad, std::size_t groesse) {
    GespeicherteWerte werte;
    for (int i = 0; i < AnzahlZeilen; ++i) {
        werte.Zeilen[i] = {"Mittel " + std::to_string(i + 1), "1 tgl.", std::to_string(10 * i)};
    }
    std::string inhalt = Dateiinhalt(werte, "03.02.2026");
    inhalt.reserve(2 * GroessteDatei);
    std::ofstream datei(pfad, std::ios::binary | std::ios::trunc);
    std::size_t geschrieben = 0;
    for (std::size_t n = 0; geschrieben < groesse; ++n) {
        inhalt += JunkZeilen[n % JunkZeilen.size()];
        inhalt += "\r\n";
        if (inhalt.size() >= GroessteDatei || geschrieben + inhalt.size() >= groesse) {
            const std::size_t teil = std::min(inhalt.size(), groesse - geschrieben);
            datei.write(inhalt.data(), static_cast<std::streamsize>(teil));
            geschrieben += teil;
            inhalt.clear();
        }
    }
    if (!datei) {
        std::cerr << "could not write " << pfad << '\n';
        std::exit(1);
    }
}

// A value from /proc/self/status in KiB, or -1.
double StatusKiB(std::string_view feld) {
    std::ifstream status("/proc/self/status");
    std::string zeile;
    while (std::getline(status, zeile)) {
        if (zeile.starts_with(feld) && zeile.size() > feld.size() && zeile[feld.size()] == ':') {
            return std::strtod(zeile.c_str() + feld.size() + 1, nullptr);
        }
    }
    return -1;
}

// Resets the peak resident size to the current one, so VmHWM afterwards is this run's peak.
bool SpitzeZuruecksetzen() {
    std::ofstream clearRefs("/proc/self/clear_refs");
    clearRefs << "5";
    clearRefs.flush();
    return static_cast<bool>(clearRefs);
}

template <typename Lesen> void Messen(benchmark::State& state, const fs::path& pfad, Lesen lesen) {
    const std::string pfadText = pfad.string();
    const auto groesse = static_cast<std::int64_t>(fs::file_size(pfad));
    const bool spitzeGemessen = SpitzeZuruecksetzen();
    const double anfangKiB = StatusKiB("VmRSS");
    for (auto _ : state) {
        if (!lesen(pfadText)) {
            state.SkipWithError("reading failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * groesse);
    if (spitzeGemessen) {
        const double spitzeKiB = StatusKiB("VmHWM");
        state.counters["SpitzeKiB"] = spitzeKiB;
        state.counters["ZuwachsKiB"] = spitzeKiB - anfangKiB;
    }
}

bool Laden(const std::string& pfad) {
    GespeicherteWerte werte;
    const DateiErgebnis ergebnis = DatenLaden(pfad, werte);
    benchmark::DoNotOptimize(werte);
    return ergebnis.Erledigt() && werte.Zeilen[9].Vorrat == "90";
}

bool ZeilenendenZaehlen(const std::string& pfad) {
    std::size_t anzahl = 0;
    const DateiErgebnis ergebnis = BlockweiseLesen(pfad, [&anzahl](std::string_view block) {
        anzahl += static_cast<std::size_t>(std::count(block.begin(), block.end(), '\n'));
        return true;
    });
    benchmark::DoNotOptimize(anzahl);
    return ergebnis.Erledigt() && anzahl > 0;
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }

    std::string muster = (fs::temp_directory_path() / "kapsolin-bench-XXXXXX").string();
    if (mkdtemp(muster.data()) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path ordner = muster;
    for (const std::size_t groesse : Groessen) {
        const fs::path pfad = ordner / (std::to_string(groesse / KiB) + "KiB.ini");
        DateiErzeugen(pfad, groesse);
        const std::string name = std::to_string(groesse / KiB) + "KiB";
        benchmark::RegisterBenchmark(("DatenLaden/" + name).c_str(),
                                     [pfad](benchmark::State& s) { Messen(s, pfad, Laden); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(
            ("ZeilenendenZaehlen/" + name).c_str(),
            [pfad](benchmark::State& s) { Messen(s, pfad, ZeilenendenZaehlen); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(ordner);
    return 0;
}
