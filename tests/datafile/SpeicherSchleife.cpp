// Saves two different contents to the data file in turn until it is killed; says "+" on its
// standard output first and, with a second argument "jede", once more after every save.

#include "Datendatei.h"

#include <cstdio>
#include <string>
#include <string_view>

int main(int argc, char* argv[]) {
    const bool jede = argc == 3 && std::string_view(argv[2]) == "jede";
    if (argc != 2 && !jede) {
        std::fprintf(stderr, "Aufruf: %s DATENDATEI [jede]\n", argv[0]);
        return 2;
    }
    const std::string pfad = argv[1];
    kapsolin::GespeicherteWerte werte[2];
    for (int i = 0; i < kapsolin::AnzahlZeilen; ++i) {
        werte[0].Zeilen[static_cast<std::size_t>(i)] = {std::string(20000, 'a'), "1 tgl.", "1"};
        werte[1].Zeilen[static_cast<std::size_t>(i)] = {std::string(10000, 'b'), "2 tgl.", "2"};
    }
    // Tells the test that start-up is over and the saving begins.
    std::fputc('+', stdout);
    std::fflush(stdout);
    for (unsigned n = 0;; ++n) {
        const kapsolin::DateiErgebnis ergebnis =
            kapsolin::DatenSpeichern(pfad, werte[n % 2], "01.01.2026");
        if (!ergebnis.Erledigt()) {
            std::fprintf(stderr, "%s\n", ergebnis.Grund.c_str());
            return 1;
        }
        if (jede) {
            std::fputc('+', stdout);
            std::fflush(stdout);
        }
    }
}
