// Takes the lock of the data file named on the command line and holds it until its standard input
// ends or it is killed; says "+" on its standard output once it holds the lock, "-" when not.

#include "Dateisperre.h"

#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "Aufruf: %s DATENDATEI\n", argv[0]);
        return 2;
    }
    kapsolin::Dateisperre sperre(argv[1]);
    std::fputc(sperre.Sperren() == kapsolin::Sperrergebnis::Gesperrt ? '+' : '-', stdout);
    std::fflush(stdout);
    while (std::fgetc(stdin) != EOF) {
    }
    return 0;
}
