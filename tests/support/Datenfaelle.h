#pragma once

// Data files that the companion's tests, the page's and the comparison with the window read, on
// the tests' day.

#include "Datum.h"
#include "Testdaten.h"

#include <initializer_list>
#include <string>

namespace kapsolin::test {

inline const Datumswert PruefHeute = TestHeute;

struct Datenfall {
    const char* name;
    std::string inhalt;
};

// Every light, doses the lists do not know, unnamed rows, names with umlauts, the limits of the
// date column, a saving date that is none and a future one.
inline const Datenfall Datenfaelle[] = {
    {"typical day",
     Datei({"LetztesDatum=05.03.2026", "Medikament1=Ramipril", "Einnahme1=1 tgl.", "Vorrat1=20",
            "Medikament3=Vitamin D3", "Einnahme3=" + Viertel, "Vorrat3=3", "Medikament4=Magnesium",
            "Einnahme4=" + Halb, "Vorrat4=100", "Medikament6=Alt", "Einnahme6=1 Tgl.", "Vorrat6=30",
            "Einnahme7=2 tgl.", "Vorrat7=9"})},
    {"umlauts and limits",
     Datei({"LetztesDatum=09.03.2026", "Medikament2=Süßholz", "Einnahme2=2 tgl.", "Vorrat2=62",
            "Medikament5=Ä", "Einnahme5=3 tgl.", "Vorrat5=2147483647", "Medikament9=Öl",
            "Einnahme9=1 tgl.", "Vorrat9=10", "Medikament10=Grenze", "Einnahme10=1 tgl.",
            "Vorrat10=9"})},
    {"all green", Datei({"LetztesDatum=10.03.2026", "Medikament1=Eins", "Einnahme1=1 tgl.",
                         "Vorrat1=31", "Medikament2=Zwei", "Einnahme2=" + Halb, "Vorrat2=16"})},
    {"stock used up", Datei({"LetztesDatum=20.02.2026", "Medikament1=Leer", "Einnahme1=1 tgl.",
                             "Vorrat1=10", "Medikament2=Reicht", "Einnahme2=1 tgl.", "Vorrat2=50",
                             "Medikament3=Morgen", "Einnahme3=1 tgl.", "Vorrat3=19"})},
    {"saving date is no date",
     Datei({"LetztesDatum=31.02.2026", "Medikament1=Ramipril", "Einnahme1=1 tgl.", "Vorrat1=20"})},
    {"saving date in the future",
     Datei({"LetztesDatum=12.03.2026", "Medikament1=Ramipril", "Einnahme1=1 tgl.", "Vorrat1=40"})},
    // An editor on Windows may save a name in Windows-1252; the window shows it as such.
    {"name in Windows-1252",
     Datei({"LetztesDatum=10.03.2026", "Medikament1=S\xFC\xDFholz", "Einnahme1=1 tgl.", "Vorrat1=5",
            "Medikament2=Lakritz", "Einnahme2=1 tgl.", "Vorrat2=40"})},
    // A quarter tablet a day lasts longer than 32 bits count and than the calendar runs.
    {"a stock beyond the calendar",
     Datei({"LetztesDatum=10.03.2026", "Medikament1=Viel", "Einnahme1=" + Viertel,
            "Vorrat1=600000000", "Medikament2=Wenig", "Einnahme2=1 tgl.", "Vorrat2=3"})},
    {"no rows", Datei({"LetztesDatum=10.03.2026", "Einnahme1=1 tgl.", "Vorrat1=5"})},
    {"empty file", ""},
};

} // namespace kapsolin::test
