/*
 * Pins the dose list and its lookup. DosisIndex compares texts exactly, so a trailing blank, a
 * capital letter or a missing point gives 0, the same index as the entry "wählen"; a caller cannot
 * tell the two apart.
 */
#include "Dosis.h"

#include <gtest/gtest.h>

using namespace kapsolin;

TEST(DosisIndex, findsEveryListEntryAndNothingElse) {
    const struct {
        std::string_view dosis;
        int index;
    } faelle[] = {
        {"w\xC3\xA4hlen", 0},
        {"\xC2\xBC tgl.", 1},
        {"\xC2\xBD tgl.", 2},
        {"1 tgl.", 3},
        {"2 tgl.", 4},
        {"3 tgl.", 5},
        {"", 0},
        {"\xC2\xBD tgl. ", 0},
        {"1 Tgl.", 0},
        {"1/2 tgl.", 0},
        {"3 tgl", 0},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.dosis);
        EXPECT_EQ(DosisIndex(fall.dosis), fall.index);
    }
}

// Writing the expected texts as byte escapes keeps this check independent of the encoding in which
// the source is compiled.
TEST(Dosisliste, holdsTheExactBytes) {
    EXPECT_EQ(Dosisliste[0], std::string_view("\x77\xC3\xA4\x68\x6C\x65\x6E"));
    EXPECT_EQ(Dosisliste[1], std::string_view("\xC2\xBC\x20\x74\x67\x6C\x2E"));
    EXPECT_EQ(Dosisliste[2], std::string_view("\xC2\xBD\x20\x74\x67\x6C\x2E"));
    EXPECT_EQ(Dosisliste[3], std::string_view("\x31\x20\x74\x67\x6C\x2E"));
    EXPECT_EQ(Dosisliste[4], std::string_view("\x32\x20\x74\x67\x6C\x2E"));
    EXPECT_EQ(Dosisliste[5], std::string_view("\x33\x20\x74\x67\x6C\x2E"));
    EXPECT_EQ(Dosisliste.size(), 6u);
}
