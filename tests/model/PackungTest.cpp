/*
 * Checks the two steps of adding a pack to a stock. PackungsVorratLesen first turns the stock's
 * text into a number or an error message, then VorratMitPackung adds the tablets and gives no
 * value if the sum leaves 32 bits. PackungZuGrossText supplies the message for a sum that is too
 * large.
 */
#include "Packung.h"

#include <gtest/gtest.h>
#include <limits>

using namespace kapsolin;

// The limit is exact: Max - 100000 plus 100000 gives Max and is accepted, one tablet more gives no
// value instead of a wrapped negative stock.
TEST(VorratMitPackung, addsThePackToAnyStockThatStaysIn32Bits) {
    constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
    const struct {
        std::int32_t vorrat;
        std::int32_t tabletten;
        std::optional<std::int32_t> summe;
    } faelle[] = {
        {20, 50, 70},
        {0, 1, 1},
        // Negative after a long absence: the pack first fills the gap.
        {-35, 30, -5},
        {-35, 100000, 99965},
        {Max - 100000, 100000, Max},
        {Max - 99999, 100000, std::nullopt},
        {Max, 1, std::nullopt},
        {Min, 1, Min + 1},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(testing::Message() << fall.vorrat << " + " << fall.tabletten);
        EXPECT_EQ(VorratMitPackung(fall.vorrat, fall.tabletten), fall.summe);
    }
}

// A negative stock is a valid starting point. A text that is no number and a number beyond 32 bits
// get different messages, since the first asks for an entry and the second for a correction.
TEST(PackungsVorratLesen, acceptsAStockThatCountsAndNamesTheMedicationOtherwise) {
    const struct {
        const char* vorratText;
        std::optional<std::int32_t> vorrat;
        const char* fehler;
    } faelle[] = {
        {"20", 20, ""},
        {" -5", -5, ""},
        {"2147483647", 2147483647, ""},
        {"", std::nullopt,
         "Der aktuelle Vorrat von Ramipril ist keine Zahl.\r\nBitte zuerst den Vorrat als Zahl "
         "eintragen."},
        {"1,5", std::nullopt,
         "Der aktuelle Vorrat von Ramipril ist keine Zahl.\r\nBitte zuerst den Vorrat als Zahl "
         "eintragen."},
        // Its low 32 bits would be a number: 2^32 + 7 reads as 7.
        {"4294967303", std::nullopt,
         "Der aktuelle Vorrat von Ramipril ist zu groß.\r\nBitte zuerst den Vorrat berichtigen."},
        {"2147483648", std::nullopt,
         "Der aktuelle Vorrat von Ramipril ist zu groß.\r\nBitte zuerst den Vorrat berichtigen."},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.vorratText);
        // Either the number or the message is filled: an empty Fehler goes with a value, a message
        // goes with std::nullopt.
        const PackungsVorrat gelesen = PackungsVorratLesen("Ramipril", fall.vorratText);
        EXPECT_EQ(gelesen.Vorrat, fall.vorrat);
        EXPECT_EQ(gelesen.Fehler, fall.fehler);
    }
    EXPECT_EQ(PackungZuGrossText("Ramipril"),
              "Der Vorrat von Ramipril wäre mit dieser Packung zu groß.");
}
