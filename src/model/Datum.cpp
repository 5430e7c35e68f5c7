/*
 * Converts between calendar dates, their text form and day numbers held as doubles. Going in, a
 * date is checked and turned into whole days from a fixed zero day plus a fraction for the time;
 * going out, the value is floored back to its day. The functions share only constants, and the
 * current time enters through JetztLokal alone.
 */
#include "Datum.h"

#include <cmath>
#include <ctime>
#include <limits>

namespace kapsolin {

namespace {

using namespace std::chrono;

// Day 0 of the count: 1 January 1900 is day 2, and earlier dates are negative.
constexpr sys_days Nullpunkt = sys_days{1899y / December / 30};
constexpr double MillisekundenProTag = 86'400'000.0;
constexpr Datumswert HalbeMillisekunde = 0.5 / MillisekundenProTag;

constexpr std::int64_t TagNummer(year_month_day tag) {
    return (sys_days{tag} - Nullpunkt).count();
}
// The first and last day DatumText can write with a four-digit year; values outside are caught
// before the calendar conversion.
constexpr std::int64_t ErsterTag = TagNummer(1y / January / 1);
constexpr std::int64_t LetzterTag = TagNummer(9999y / December / 31);

// Appends exactly two digits with a leading zero, 7 as "07"; higher digits are dropped, so callers
// pass values below 100.
void ZweiStellen(std::string& text, unsigned zahl) {
    text += static_cast<char>('0' + zahl / 10 % 10);
    text += static_cast<char>('0' + zahl % 10);
}

// Reads one to `hoechstens` digits at `pos`; nothing when there is no digit or too many.
std::optional<unsigned> Ziffern(std::string_view text, std::size_t& pos, std::size_t mindestens,
                                std::size_t hoechstens) {
    unsigned zahl = 0;
    std::size_t anzahl = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        // One digit too many rejects the whole text instead of ending the number: "123.1.2024"
        // fails at the 3. The limit also keeps `zahl` from overflowing.
        if (++anzahl > hoechstens) {
            return std::nullopt;
        }
        zahl = zahl * 10 + static_cast<unsigned>(text[pos] - '0');
        ++pos;
    }
    if (anzahl < mindestens) {
        return std::nullopt;
    }
    return zahl;
}

// False where the system cannot tell the local time: Windows' runtime refuses instants before 1970.
bool LokaleZeit(std::time_t sekunden, std::tm& lokal) {
#ifdef _WIN32
    return localtime_s(&lokal, &sekunden) == 0;
#else
    return localtime_r(&sekunden, &lokal) != nullptr;
#endif
}

bool Punkt(std::string_view text, std::size_t& pos) {
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        return true;
    }
    return false;
}

} // namespace

// The time is added forwards even for negative days: 29 December 1899, 06:00 is -1 + 0.25 = -0.75,
// and floor leads back to day -1.
Datumswert DatumswertVon(year_month_day tag, milliseconds tageszeit) {
    return static_cast<double>(TagNummer(tag)) +
           static_cast<double>(tageszeit.count()) / MillisekundenProTag;
}

Datumswert LokalerDatumswert(system_clock::time_point jetzt) {
    const std::time_t sekunden = system_clock::to_time_t(jetzt);
    std::tm lokal{};
    if (!LokaleZeit(sekunden, lokal)) {
        // The date in UTC is at most a day off; the empty broken-down time would be 1899.
        const auto tag = floor<days>(jetzt);
        return DatumswertVon(year_month_day{tag}, duration_cast<milliseconds>(jetzt - tag));
    }
    // The broken-down time stops at whole seconds, so the milliseconds come from the instant
    // itself.
    const auto millisekunden = duration_cast<milliseconds>(jetzt.time_since_epoch()) % seconds{1};
    const year_month_day heute{year{lokal.tm_year + 1900},
                               month{static_cast<unsigned>(lokal.tm_mon + 1)},
                               day{static_cast<unsigned>(lokal.tm_mday)}};
    return DatumswertVon(heute, hours{lokal.tm_hour} + minutes{lokal.tm_min} +
                                    seconds{lokal.tm_sec} + millisekunden);
}

Datumswert JetztLokal() {
    return LokalerDatumswert(system_clock::now());
}

std::string DatumText(Datumswert wert) {
    const double tag = std::floor(wert);
    // Written as a negation so that NaN, for which every comparison is false, ends here too and
    // never reaches the cast to an integer.
    if (!(tag >= static_cast<double>(ErsterTag))) {
        return "vor 0001";
    }
    if (tag > static_cast<double>(LetzterTag)) {
        return "nach 9999";
    }
    const year_month_day datum{Nullpunkt + days{static_cast<std::int64_t>(tag)}};
    const auto jahr = static_cast<unsigned>(static_cast<int>(datum.year()));
    std::string text;
    text.reserve(10);
    ZweiStellen(text, static_cast<unsigned>(datum.day()));
    text += '.';
    ZweiStellen(text, static_cast<unsigned>(datum.month()));
    text += '.';
    // The year is between 1 and 9999 here, so two pairs of digits suffice: 2024 gives 20 and 24,
    // the year 5 gives "0005".
    ZweiStellen(text, jahr / 100);
    ZweiStellen(text, jahr % 100);
    return text;
}

std::optional<Datumswert> DatumLesen(std::string_view text) {
    std::size_t pos = 0;
    const auto tag = Ziffern(text, pos, 1, 2);
    if (!tag || !Punkt(text, pos)) {
        return std::nullopt;
    }
    const auto monat = Ziffern(text, pos, 1, 2);
    if (!monat || !Punkt(text, pos)) {
        return std::nullopt;
    }
    const auto jahr = Ziffern(text, pos, 4, 4);
    // `pos` now stands behind the year, and only blanks may follow: "1.2.2024  " is read,
    // "1.2.2024x" is not.
    if (!jahr || *jahr == 0 || text.find_first_not_of(' ', pos) != std::string_view::npos) {
        return std::nullopt;
    }
    const year_month_day datum{year{static_cast<int>(*jahr)}, month{*monat}, day{*tag}};
    // The digits alone allow 31.2.2024 or month 13; the calendar check refuses them, leap years
    // included.
    if (!datum.ok()) {
        return std::nullopt;
    }
    return DatumswertVon(datum);
}

Datumswert TageAddieren(Datumswert wert, std::int64_t tage) {
    return wert + static_cast<double>(tage);
}

std::int32_t TageZwischen(Datumswert a, Datumswert b) {
    // Counts full spans of 24 hours, not midnights passed: from 23:00 to 01:00 the next day is
    // about 0.083 and gives 0.
    const double abstand = std::fabs(a - b) + HalbeMillisekunde;
    // From 2^31 days on the cast would be undefined, so the result stays at the largest int32; the
    // negation sends NaN the same way.
    if (!(abstand < 2147483648.0)) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(abstand);
}

} // namespace kapsolin
