#pragma once

#include "Ampelfarbe.h"
#include "Datum.h"
#include "GespeicherteWerte.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kapsolin {

// The list's column headings, on the page and in the companion's report.
inline constexpr std::array<std::string_view, 6> Spaltenkoepfe{
    "Medikament", "Einnahme", "Vorrat", "Tage", "aufgebraucht am", "Ampel"};

// One named row of the supply list, every text as the window shows it.
struct ListenZeile {
    std::string Name;
    std::string Dosis; // the dose list's entry, "wählen" where none is chosen
    std::string Vorrat;
    std::string Tage;
    std::string Datum;
    Ampelfarbe Licht; // clRed, clYellow or clGreen; any other colour: no light yet
};

// What the page shows: the window's rows in its order and the dates above them.
struct Vorratsliste {
    std::string Heute;
    std::string Speicherdatum; // as the window shows it; empty where there is none
    bool SpeicherdatumGueltig;
    std::int32_t TageVergangen; // with which the stocks were brought up to date
    bool Ungespeichert;         // the window holds edits that are not saved
    std::vector<ListenZeile> Zeilen;
};

// The list for saved values as the stock update shows them `tageVergangen` days after their
// saving date, on `heute`: every named row in order, its dose as the dose list shows it, its stock,
// days, run-out date and light as VorratAnpassen gives them. The companion passes the file's values
// and the days since saving; the window its edited values and 0 days, as a save today would show
// them. Ungespeichert is false: only the window knows.
Vorratsliste VorratslisteFuer(const GespeicherteWerte& werte, std::int32_t tageVergangen,
                              Datumswert heute);

// The list shows what the window shows. The window showed `gezeigt`, the file's `dateiwerte` with
// the stock brought up to date by `tageVergangen` days; the screen now holds `bildschirm`. Where
// these differ (an edited field, another dose, a moved row) every row shows what a save today
// would: the figures for the rows on the screen, none of them elapsed, and the list is unsaved.
Vorratsliste VorratslisteDesFensters(const GespeicherteWerte& dateiwerte,
                                     std::int32_t tageVergangen,
                                     const std::array<GespeicherteZeile, AnzahlZeilen>& gezeigt,
                                     const std::array<GespeicherteZeile, AnzahlZeilen>& bildschirm,
                                     Datumswert heute);

// The lines under the page's reorder heading: one per red or yellow row with the tablets missing
// for NachbestellTage more days, in row order, or the one line that says nothing is missing.
std::vector<std::string> Nachbestellzeilen(const Vorratsliste& liste);

} // namespace kapsolin
