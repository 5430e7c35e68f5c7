#include "Nachbestellung.h"

#include "Datum.h"
#include "Dosis.h"
#include "Testdaten.h"
#include "VorratAnpassen.h"

#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <string>

using namespace kapsolin;
using namespace kapsolin::test;

TEST(FehlendeTabletten, countsTheWholeTabletsMissingToLastThirtyMoreDays) {
    constexpr std::int32_t Tage = 30;
    const struct {
        std::string vorrat;
        std::string dosis;
        std::int32_t tageVergangen;
        std::optional<std::int64_t> fehlend;
    } faelle[] = {
        // Whole doses: 30 × dose − stock.
        {"10", "2 tgl.", 0, 50},
        {"10", "2 tgl.", 5, 50},
        {"29", "1 tgl.", 0, 1},
        {"30", "1 tgl.", 0, 0},
        {"31", "1 tgl.", 0, 0},
        {"61", "2 tgl.", 0, 0},
        {"4", "3 tgl.", 0, 86},
        {"0", "3 tgl.", 0, 90},
        // Fractions round up to a whole tablet.
        {"2", Viertel, 0, 6},
        {"7", Viertel, 0, 1},
        {"8", Viertel, 0, 0},
        {"0", Halb, 0, 15},
        {"14", Halb, 0, 1},
        {"15", Halb, 0, 0},
        // The pieces already taken from a broken tablet count as gone, as in the days shown.
        {"2", Viertel, 1, 6},
        {"2", Viertel, 3, 7},
        {"2", Viertel, 7, 7},
        {"8", Viertel, 3, 1},
        {"14", Halb, 1, 2},
        {"15", Halb, 1, 1},
        {"15", Halb, 2, 0},
        // A stock below zero holds nothing: the whole 30 days are missing.
        {"-8", "1 tgl.", 0, 30},
        {"-3", Halb, 1, 15},
        // The extremes of 32 bits do not wrap.
        {"-2147483648", "3 tgl.", 0, 90},
        {"2147483647", Viertel, 3, 0},
        // A stock that is no number counts as 0, as in the stock update.
        {"abc", "1 tgl.", 0, 30},
        // No dose, no figure.
        {"10", std::string(DosisWaehlen), 0, std::nullopt},
        {"10", "", 0, std::nullopt},
        {"10", "1 Tgl.", 0, std::nullopt},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.vorrat + " at " + fall.dosis + " after " +
                     std::to_string(fall.tageVergangen) + " days");
        EXPECT_EQ(FehlendeTabletten(fall.vorrat, fall.dosis, fall.tageVergangen, Tage),
                  fall.fehlend);
    }
}

TEST(FehlendeTabletten, followsTheSpanAskedFor) {
    EXPECT_EQ(FehlendeTabletten("10", "1 tgl.", 0, 7), 0);
    EXPECT_EQ(FehlendeTabletten("10", "1 tgl.", 0, 90), 80);
    EXPECT_EQ(FehlendeTabletten("10", "3 tgl.", 0, std::numeric_limits<std::int32_t>::max()),
              std::int64_t{3} * std::numeric_limits<std::int32_t>::max() - 10);
}

TEST(Nachbestellen, redAndYellowAskForAnOrder_greenAndNoLightDoNot) {
    const struct {
        Ampelfarbe licht;
        bool nachbestellen;
    } faelle[] = {
        {Ampelfarbe::clRed, true},   {Ampelfarbe::clYellow, true},   {Ampelfarbe::clGreen, false},
        {Ampelfarbe::clLime, false}, {Ampelfarbe::clDefault, false},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(static_cast<std::uint32_t>(fall.licht));
        EXPECT_EQ(Nachbestellen(fall.licht), fall.nachbestellen);
    }
}

// The light and the order follow one rule: red up to 7 days, yellow up to 30, green beyond; a
// row whose light asks for an order lacks at least one tablet for the span ordered for, and the
// span is the one that turns the light green.
TEST(FehlendeTabletten, everyRowTheLightMarksForOrderingLacksATabletForTheSpan) {
    EXPECT_EQ(NachbestellTage, GelbHoechstensTage + 1);
    const Datumswert heute = DatumswertVon(std::chrono::year{2026} / 3 / 10, std::chrono::hours{9});
    const struct {
        std::int64_t tage;
        Ampelfarbe licht;
    } grenzen[] = {
        {-3, Ampelfarbe::clRed},   {0, Ampelfarbe::clRed},     {7, Ampelfarbe::clRed},
        {8, Ampelfarbe::clYellow}, {30, Ampelfarbe::clYellow}, {31, Ampelfarbe::clGreen},
    };
    for (const auto& grenze : grenzen) {
        SCOPED_TRACE(grenze.tage);
        const ZeilenAnzeige anzeige =
            VorratAnpassen({"A", "1 tgl.", std::to_string(grenze.tage)}, 0, heute);
        EXPECT_EQ(anzeige.Farbe, grenze.licht);
    }

    int markiert = 0;
    for (const std::string_view dosis : Dosisliste) {
        if (dosis == DosisWaehlen) {
            continue;
        }
        for (std::int32_t vorrat = -5; vorrat <= 200; ++vorrat) {
            for (std::int32_t vergangen = 0; vergangen <= 9; ++vergangen) {
                const ZeilenAnzeige anzeige = VorratAnpassen(
                    {"A", std::string(dosis), std::to_string(vorrat)}, vergangen, heute);
                if (anzeige.Farbe == Ampelfarbe::clGreen) {
                    continue;
                }
                ++markiert;
                const std::optional<std::int64_t> fehlend =
                    FehlendeTabletten(anzeige.Vorrat, dosis, vergangen, NachbestellTage);
                ASSERT_TRUE(fehlend.has_value());
                EXPECT_GT(*fehlend, 0) << vorrat << " at " << dosis << " after " << vergangen
                                       << " days: " << anzeige.Tage << " days";
            }
        }
    }
    EXPECT_GT(markiert, 1000);
}
