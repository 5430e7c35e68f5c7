#include "Datum.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <optional>
#include <string>

using namespace kapsolin;
using namespace std::chrono;

TEST(Datumswert, countsDaysFromTheEndOf1899) {
    EXPECT_EQ(DatumswertVon(1899y / December / 30), 0.0);
    EXPECT_EQ(DatumswertVon(1900y / January / 1), 2.0);
    EXPECT_EQ(DatumswertVon(2026y / January / 1), 46023.0);
    EXPECT_EQ(DatumswertVon(2026y / January / 1, hours{18}), 46023.75);
}

TEST(DatumText, writesDayMonthYearWithLeadingZeros) {
    const struct {
        Datumswert wert;
        std::string text;
    } faelle[] = {
        {DatumswertVon(2026y / March / 5), "05.03.2026"},
        {DatumswertVon(2026y / December / 31, hours{23} + minutes{59}), "31.12.2026"},
        {0.0, "30.12.1899"},
        {-0.25, "29.12.1899"},
        {DatumswertVon(1y / January / 1), "01.01.0001"},
        {DatumswertVon(9999y / December / 31, hours{12}), "31.12.9999"},
        {DatumswertVon(1y / January / 1) - 1, "vor 0001"},
        {DatumswertVon(9999y / December / 31) + 1, "nach 9999"},
        {46000.0 + 2147483647.0, "nach 9999"},
        {46000.0 - 2147483648.0, "vor 0001"},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.wert);
        EXPECT_EQ(DatumText(fall.wert), fall.text);
    }
}

TEST(DatumLesen, readsDayMonthYearSeparatedByPoints) {
    const struct {
        std::string_view text;
        std::optional<Datumswert> wert;
    } faelle[] = {
        {"03.02.2026", DatumswertVon(2026y / February / 3)},
        {"3.2.2026", DatumswertVon(2026y / February / 3)},
        {"29.02.2024", DatumswertVon(2024y / February / 29)},
        {"03.02.2026  ", DatumswertVon(2026y / February / 3)},
        {"01.01.0001", DatumswertVon(1y / January / 1)},
        {"", std::nullopt},
        {"31.02.2026", std::nullopt},
        {"29.02.2025", std::nullopt},
        {"00.01.2026", std::nullopt},
        {"01.13.2026", std::nullopt},
        {"01.01.0000", std::nullopt},
        {"abc", std::nullopt},
        {"03.02.26", std::nullopt},
        {"003.02.2026", std::nullopt},
        {" 03.02.2026", std::nullopt},
        {"03/02/2026", std::nullopt},
        {"03.02.2026 12:00", std::nullopt},
        {"03.02.20261", std::nullopt},
        {"03.02", std::nullopt},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.text);
        EXPECT_EQ(DatumLesen(fall.text), fall.wert);
    }
}

TEST(TageZwischen, countsWholeDaysEitherWay) {
    const Datumswert mittag = DatumswertVon(2026y / March / 10, hours{12});
    const struct {
        Datumswert a, b;
        std::int32_t tage;
    } faelle[] = {
        {mittag, DatumswertVon(2026y / March / 10), 0},
        {mittag, DatumswertVon(2026y / March / 9), 1},
        {mittag, DatumswertVon(2026y / March / 5), 5},
        // A saving date two days ahead counts 1 at noon, 2 only at midnight exactly.
        {mittag, DatumswertVon(2026y / March / 12), 1},
        {DatumswertVon(2026y / March / 10), DatumswertVon(2026y / March / 12), 2},
        // Less than half a millisecond short of a whole day still counts as the whole day.
        {DatumswertVon(2026y / March / 10) - 0.3 / 86'400'000, DatumswertVon(2026y / March / 9), 1},
        {DatumswertVon(2026y / March / 10) - 0.7 / 86'400'000, DatumswertVon(2026y / March / 9), 0},
        {DatumswertVon(2026y / January / 1), 0.0, 46023},
        {1e12, 0.0, 2147483647},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(testing::Message() << fall.a << " / " << fall.b);
        EXPECT_EQ(TageZwischen(fall.a, fall.b), fall.tage);
        EXPECT_EQ(TageZwischen(fall.b, fall.a), fall.tage);
    }
}

TEST(JetztLokal, liesBetweenTwoReadingsOfTheSystemClock) {
    const auto vorher = std::time(nullptr);
    const Datumswert jetzt = JetztLokal();
    const auto nachher = std::time(nullptr);
    // Any time zone is within 14 hours of UTC.
    const double utcVorher = static_cast<double>(vorher) / 86400.0 + 25569.0;
    const double utcNachher = static_cast<double>(nachher) / 86400.0 + 25569.0;
    EXPECT_GT(jetzt, utcVorher - 14.0 / 24 - 1.0 / 86400);
    EXPECT_LT(jetzt, utcNachher + 14.0 / 24 + 1.0 / 86400);
}

// Sets the process time zone for one test and puts the previous one back.
class Zeitzone : public testing::Test {
protected:
    void TearDown() override { Setzen(m_vorher ? m_vorher->c_str() : nullptr); }

    // Null removes TZ.
    static void Setzen(const char* zone) {
#ifdef _WIN32
        _putenv_s("TZ", zone ? zone : "");
        _tzset();
#else
        if (zone) {
            setenv("TZ", zone, 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
#endif
    }

private:
    std::optional<std::string> m_vorher =
        std::getenv("TZ") ? std::optional<std::string>(std::getenv("TZ")) : std::nullopt;
};

TEST_F(Zeitzone, localDateIsTheDateOfTheZoneNotOfUtc) {
    const struct {
        // Zone names are a POSIX facility; Windows' runtime reads a three-letter name and the hours
        // west of UTC, as POSIX does too.
        const char* zone;
        const char* zoneWindows;
        sys_time<milliseconds> zeitpunkt;
        Datumswert lokal;
    } faelle[] = {
        // UTC+14: late morning in UTC is already the next day.
        {"Pacific/Kiritimati", "KIR-14", sys_days{2026y / March / 10} + hours{11} + minutes{30},
         DatumswertVon(2026y / March / 11, hours{1} + minutes{30})},
        // UTC-11: early morning in UTC is still the day before.
        {"Pacific/Pago_Pago", "SST11", sys_days{2026y / March / 10} + hours{5} + milliseconds{250},
         DatumswertVon(2026y / March / 9, hours{18} + milliseconds{250})},
    };
    for (const auto& fall : faelle) {
#ifdef _WIN32
        const char* zone = fall.zoneWindows;
#else
        const char* zone = fall.zone;
#endif
        SCOPED_TRACE(zone);
        Setzen(zone);
        const Datumswert wert = LokalerDatumswert(fall.zeitpunkt);
        EXPECT_EQ(DatumText(wert), DatumText(fall.lokal));
        EXPECT_NEAR(wert, fall.lokal, 1e-9);
    }
}

#ifdef _WIN32
// Windows' runtime has no local time before 1970: the date of UTC stands in, not a day of 1899.
TEST_F(Zeitzone, instantWithoutLocalTimeGivesTheDateOfUtc) {
    Setzen("KIR-14");
    const auto zeitpunkt = sys_days{1969y / December / 31} + hours{12};
    EXPECT_NEAR(LokalerDatumswert(zeitpunkt), DatumswertVon(1969y / December / 31, hours{12}),
                1e-9);
}
#endif
