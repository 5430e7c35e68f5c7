#include "Nachbestellung.h"

#include "Dosis.h"
#include "Testdaten.h"

#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <string>

using namespace kapsolin;
using namespace kapsolin::test;

TEST(FehlendeTabletten, countsTheWholeTabletsMissingToLastThirtyMoreDays) {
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
        EXPECT_EQ(FehlendeTabletten(fall.vorrat, fall.dosis, fall.tageVergangen, NachbestellTage),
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
