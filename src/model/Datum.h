#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kapsolin {

// Days since 30 December 1899, 00:00; the fraction is the time of day.
using Datumswert = double;

Datumswert DatumswertVon(std::chrono::year_month_day tag,
                         std::chrono::milliseconds tageszeit = std::chrono::milliseconds{0});

// The local date and time of day, in the time zone in effect, at the instant; those of UTC where
// the system cannot convert the instant.
Datumswert LokalerDatumswert(std::chrono::system_clock::time_point zeitpunkt);

// The current local date and time of day.
Datumswert JetztLokal();

// The clock that fixes "today" at start-up; tests hand in a fixed one.
using Uhr = std::function<Datumswert()>;

// "dd.mm.yyyy" of the day the value falls on. Days before the year 1 or after 9999 have no such
// form; they read "vor 0001" and "nach 9999".
std::string DatumText(Datumswert wert);

// Day, month and year separated by "." (one or two digits for day and month, four for the year,
// blanks at the end ignored), at midnight; nothing for any other text or a day that does not exist.
std::optional<Datumswert> DatumLesen(std::string_view text);

// Any count of days a stock can last: a double holds every such sum exactly.
Datumswert TageAddieren(Datumswert wert, std::int64_t tage);

// Whole days between the two values, whichever is later; half a millisecond absorbs the rounding
// of the fraction so that exactly one day apart counts as one.
std::int32_t TageZwischen(Datumswert a, Datumswert b);

} // namespace kapsolin
