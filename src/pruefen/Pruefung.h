#pragma once

#include "Ampelfarbe.h"
#include "Datum.h"
#include "GespeicherteWerte.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kapsolin::pruefen {

// Exit statuses: the worst light, an unreadable file, a wrong call (BSD's EX_USAGE), a PDF that
// could not be written (EX_CANTCREAT).
inline constexpr int StatusGruen = 0;
inline constexpr int StatusGelb = 1;
inline constexpr int StatusRot = 2;
inline constexpr int StatusUnlesbar = 3;
inline constexpr int StatusFalscherAufruf = 64;
inline constexpr int StatusNichtGeschrieben = 73;

// One named row as the window shows it at start.
struct PruefZeile {
    std::string Name;  // as the window shows it: bytes that are no UTF-8 read as Windows-1252
    std::string Dosis; // the entry the dose list shows, "wählen" for an unknown dose
    std::string Vorrat;
    std::string Tage;
    std::int64_t TageZahl;
    std::string Datum;
    Ampelfarbe Licht; // clRed, clYellow or clGreen
};

struct Pruefergebnis {
    std::vector<PruefZeile> Zeilen; // named rows only, in row order
    std::string LetztesDatum;
    bool SpeicherdatumBekannt;
    std::int32_t TageVergangen;
    int Status; // StatusGruen, StatusGelb or StatusRot
};

Pruefergebnis Pruefen(const GespeicherteWerte& werte, Datumswert heute);

// Characters, not bytes, of UTF-8 text: every byte that does not continue a sequence.
std::size_t Zeichenzahl(std::string_view utf8);

// The terminal report: the page's column headings and one aligned line per named row (neither
// where no row is named), then the saving date and the days elapsed; every line ends with '\n'.
// The name column is at most 40 characters wide.
std::string Bericht(const Pruefergebnis& ergebnis);

struct Benachrichtigung {
    std::string Titel;
    std::vector<std::string> Zeilen; // red rows first, then yellow, each in row order
    unsigned char Dringlichkeit;     // 1 normal, 2 critical
};

// Nothing when every row is green or there are no rows.
std::optional<Benachrichtigung> BenachrichtigungFuer(const Pruefergebnis& ergebnis);

} // namespace kapsolin::pruefen
