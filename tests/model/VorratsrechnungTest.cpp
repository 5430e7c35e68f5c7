/*
 * Checks the arithmetic beneath the stock display: reading a number from text, writing it back,
 * deducting the days passed and deriving the days of supply. The stock travels between
 * VorratNachTagen and ReichweiteTage as text, and both need the same number of days, because the
 * first deducts whole tablets only and the second accounts for the pieces of a broken one. Results
 * are 32-bit values that wrap around at the limits.
 */
#include "Vorratsrechnung.h"

#include "Dosis.h"
#include "Testdaten.h"

#include <gtest/gtest.h>
#include <limits>
#include <optional>

using namespace kapsolin;
using namespace kapsolin::test;

namespace {
constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
} // namespace

// Leading blanks and one sign are allowed, anything after the digits makes the whole text count as
// 0. Larger numbers keep their low 32 bits: 99999999999 less 23 times 2^32 is 1215752191. A text
// may have 255 characters, leading blanks and zeros included; with 256 it is no longer a number.
TEST(TextZuZahl, readsSignedDecimalIntegersOnly) {
    const struct {
        std::string text;
        std::int32_t zahl;
    } faelle[] = {
        {"12", 12},
        {" 12", 12},
        {"\t 12", 12},
        {"+12", 12},
        {"-4", -4},
        {"007", 7},
        {"0", 0},
        {"12 ", 0},
        {"1,5", 0},
        {"1.5", 0},
        {"abc", 0},
        {"12a", 0},
        {"-", 0},
        {"+", 0},
        {"", 0},
        {" ", 0},
        {"--4", 0},
        {"- 4", 0},
        {"$1F", 0},
        {"2147483647", Max},
        {"-2147483648", Min},
        {"2147483648", Min},
        {"4294967296", 0},
        {"99999999999", 1215752191},
        {std::string(255, '1').replace(0, 250, 250, '0'), 11111},
        {std::string(256, '0'), 0},
        {std::string(254, ' ') + "7", 7},
        {std::string(255, ' ') + "7", 0},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE("\"" + fall.text + "\"");
        EXPECT_EQ(TextZuZahl(fall.text), fall.zahl);
    }
}

// A result of 0 from TextZuZahl is ambiguous, and ZahlAusText resolves it. 4294967296 is a number
// whose low 32 bits are 0, so it gives 0 and not std::nullopt.
TEST(ZahlAusText, tellsAZeroFromATextThatIsNoNumber) {
    const struct {
        std::string text;
        std::optional<std::int32_t> zahl;
    } faelle[] = {
        {"0", 0},
        {"-0", 0},
        {" +000", 0},
        {"4294967296", 0},
        {"-17", -17},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"abc", std::nullopt},
        {"12 ", std::nullopt},
        {"-", std::nullopt},
        {std::string(256, '0'), std::nullopt},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE("\"" + fall.text + "\"");
        EXPECT_EQ(ZahlAusText(fall.text), fall.zahl);
        // Both functions must agree on each text, the missing number being read as 0.
        EXPECT_EQ(TextZuZahl(fall.text), fall.zahl.value_or(0));
    }
}

TEST(DezimalText, writesPlainDecimalDigits) {
    EXPECT_EQ(DezimalText(0), "0");
    EXPECT_EQ(DezimalText(42), "42");
    EXPECT_EQ(DezimalText(-5), "-5");
    EXPECT_EQ(DezimalText(Max), "2147483647");
    EXPECT_EQ(DezimalText(Min), "-2147483648");
}

// Stock "10": the stock left after N days and the days of supply of that stock.
TEST(Vorratsrechnung, workedValuesForStockTen) {
    // Days 3 and 4 lie on either side of the fourth quarter, where a whole tablet is deducted for
    // the first time.
    const std::int32_t tage[] = {0, 1, 3, 4, 5};
    const struct {
        std::string dosis;
        std::int32_t vorrat[5];
        std::int32_t reichweite[5];
    } faelle[] = {
        {Viertel, {10, 10, 10, 9, 9}, {40, 39, 37, 36, 35}},
        {Halb, {10, 10, 9, 8, 8}, {20, 19, 17, 16, 15}},
        {"1 tgl.", {10, 9, 7, 6, 5}, {10, 9, 7, 6, 5}},
        {"2 tgl.", {10, 8, 4, 2, 0}, {5, 4, 2, 1, 0}},
        {"3 tgl.", {10, 7, 1, -2, -5}, {3, 2, 0, -1, -2}},
        {"w\xC3\xA4hlen", {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
    };
    for (const auto& fall : faelle) {
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(fall.dosis + " N=" + std::to_string(tage[i]));
            const std::int32_t rest = VorratNachTagen("10", fall.dosis, tage[i]);
            EXPECT_EQ(rest, fall.vorrat[i]);
            // At a quarter, 10 tablets after 5 days are 10 - 1 = 9, and 9 × 4 - 1 = 35 days. The 1
            // is the remainder of 5 by 4, which is why the elapsed days are passed again.
            EXPECT_EQ(ReichweiteTage(DezimalText(rest), fall.dosis, tage[i]), fall.reichweite[i]);
        }
    }
}

TEST(ReichweiteTage, roundsHalvesToEvenAndThirdsToNearest) {
    const std::int32_t zweiTaeglich[] = {0, 0, 1, 2, 2, 2, 3, 4, 4, 4, 5, 6};
    for (std::int32_t vorrat = 0; vorrat < 12; ++vorrat) {
        SCOPED_TRACE(vorrat);
        EXPECT_EQ(ReichweiteTage(DezimalText(vorrat), "2 tgl.", 0), zweiTaeglich[vorrat]);
    }
    const struct {
        std::string dosis;
        std::int32_t vorrat, reichweite;
    } faelle[] = {
        {"2 tgl.", -1, 0},
        {"2 tgl.", -3, -2},
        {"2 tgl.", 9, 4},
        {"2 tgl.", Max, 1073741824},
        {"2 tgl.", Min, -1073741824},
        {"3 tgl.", 1, 0},
        {"3 tgl.", 2, 1},
        {"3 tgl.", 4, 1},
        {"3 tgl.", 5, 2},
        {"3 tgl.", -2, -1},
        {"3 tgl.", Max, 715827882},
        {"3 tgl.", Min, -715827883},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.dosis + " " + std::to_string(fall.vorrat));
        EXPECT_EQ(ReichweiteTage(DezimalText(fall.vorrat), fall.dosis, 0), fall.reichweite);
    }
}

// Without a known dose both functions give 0, so the old stock is not kept.
TEST(Vorratsrechnung, textsThatNameNoDoseGiveZero) {
    for (const std::string dosis :
         {"w\xC3\xA4hlen", "", "1 tgl", "1 Tgl.", "\xC2\xBD tgl. ", "4 tgl."}) {
        SCOPED_TRACE(dosis);
        EXPECT_EQ(VorratNachTagen("10", dosis, 3), 0);
        EXPECT_EQ(ReichweiteTage("10", dosis, 3), 0);
    }
}

// A quarter dose takes a tablet off the stock on every fourth day. After 5 days the stock of 1 is
// 0 and the remainder of 1 day gives a supply of -1.
TEST(Vorratsrechnung, brokenTabletCountsWholeUntilItsLastPiece) {
    // Stock 1 at a quarter a day: stock and days of supply after 0 to 5 days.
    const std::int32_t vorrat[] = {1, 1, 1, 1, 0, 0};
    const std::int32_t reichweite[] = {4, 3, 2, 1, 0, -1};
    for (std::int32_t n = 0; n < 6; ++n) {
        SCOPED_TRACE(n);
        const std::int32_t rest = VorratNachTagen("1", Viertel, n);
        EXPECT_EQ(rest, vorrat[n]);
        EXPECT_EQ(ReichweiteTage(DezimalText(rest), Viertel, n), reichweite[n]);
    }
    // For every stock and N >= 0 the two together give 4S - N and 2S - N.
    for (std::int32_t s : {0, 1, 7, 10, 123}) {
        // Forty days cover ten rounds of four quarters and, for the small stocks, run well past
        // the point where nothing is left.
        for (std::int32_t n = 0; n < 40; ++n) {
            SCOPED_TRACE(testing::Message() << "S=" << s << " N=" << n);
            const std::string vorratText = DezimalText(s);
            EXPECT_EQ(
                ReichweiteTage(DezimalText(VorratNachTagen(vorratText, Viertel, n)), Viertel, n),
                4 * s - n);
            EXPECT_EQ(ReichweiteTage(DezimalText(VorratNachTagen(vorratText, Halb, n)), Halb, n),
                      2 * s - n);
        }
    }
}

// The stock is not cut off at zero, so a long absence shows as missing days. An empty stock text
// counts as 0, hence -3 after three days.
TEST(Vorratsrechnung, moreDaysThanStockGoNegative) {
    EXPECT_EQ(VorratNachTagen("10", "1 tgl.", 15), -5);
    EXPECT_EQ(ReichweiteTage("-5", "1 tgl.", 15), -5);
    EXPECT_EQ(VorratNachTagen("", "1 tgl.", 3), -3);
}

// 32-bit stocks and day counts wrap around like machine integers, without undefined behaviour.
TEST(Vorratsrechnung, wrapsAroundAtThe32BitLimits) {
    const struct {
        std::string vorrat, dosis;
        std::int32_t tage, rest, reichweite;
    } faelle[] = {
        {"-2147483648", "1 tgl.", 1, Max, Min},
        {"2147483647", "1 tgl.", -1, Min, Max},
        {"0", "1 tgl.", Min, Min, 0},
        {"0", "2 tgl.", Max, 2, 0},
        {"0", "3 tgl.", Max, -2147483645, 0},
        {"0", Viertel, Max, -536870911, -3},
        {"0", Viertel, Min, 536870912, 0},
        {"0", Halb, Max, -1073741823, -1},
        {"0", Halb, Min, 1073741824, 0},
        {"2147483647", Viertel, 0, Max, -4},
        {"1073741824", Halb, 0, 1073741824, Min},
        {"99999999999", "1 tgl.", 0, 1215752191, 1215752191},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.vorrat + " " + fall.dosis + " " + std::to_string(fall.tage));
        EXPECT_EQ(VorratNachTagen(fall.vorrat, fall.dosis, fall.tage), fall.rest);
        // Here the supply is calculated from the original stock and not from the reduced one, so
        // the last two columns are independent of each other.
        EXPECT_EQ(ReichweiteTage(fall.vorrat, fall.dosis, fall.tage), fall.reichweite);
    }
}
