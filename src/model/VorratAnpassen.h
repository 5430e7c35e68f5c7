#pragma once

#include "Ampelfarbe.h"
#include "Datum.h"
#include "GespeicherteWerte.h"

#include <array>
#include <cstdint>
#include <string>

namespace kapsolin {

// A row's light by the days its stock lasts: red up to RotBisTage, yellow up to GelbBisTage, green
// beyond.
inline constexpr std::int32_t RotBisTage = 7;
inline constexpr std::int32_t GelbBisTage = 30;

// What the stock update gives one row. A row without a name gets only its circle colour; its
// texts stay as they were.
struct ZeilenAnzeige {
    bool Gefuellt;
    std::string Vorrat;    // the new saved stock, also the text of the stock field
    std::string Tage;      // days of supply
    std::string Datum;     // run-out date; "nach 9999" beyond the calendar's end
    Ampelfarbe Farbe;      // the row's circle
    std::int64_t TageZahl; // days of supply as a number: no reader parses Tage back

    bool operator==(const ZeilenAnzeige&) const = default;
};

// Deducts `tageVergangen` days of the row's dose from its saved stock and derives the rest. The
// stock keeps its 32 bits; the days and the run-out date are counted wide enough never to wrap.
ZeilenAnzeige VorratAnpassen(const GespeicherteZeile& zeile, std::int32_t tageVergangen,
                             Datumswert heute);

// The stock update of the ten rows.
std::array<ZeilenAnzeige, AnzahlZeilen>
VorraeteAnpassen(const std::array<GespeicherteZeile, AnzahlZeilen>& zeilen,
                 std::int32_t tageVergangen, Datumswert heute);

// The updated stock becomes the saved stock of every named row; a row without a name keeps the
// stock text it has, as its field keeps showing it.
void VorraeteUebernehmen(std::array<GespeicherteZeile, AnzahlZeilen>& zeilen,
                         const std::array<ZeilenAnzeige, AnzahlZeilen>& anzeigen);

} // namespace kapsolin
