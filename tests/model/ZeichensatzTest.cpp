/*
 * Runs one table through GueltigesUtf8 and AnzeigeText together: a text that is valid UTF-8 has to
 * come out unchanged, any other has each of its bytes converted from Windows-1252 to UTF-8.
 */
#include "Zeichensatz.h"

#include <gtest/gtest.h>

using namespace kapsolin;

TEST(Zeichensatz, showsUtf8AsItIsAndOtherBytesAsWindows1252) {
    // 0x80 becomes the euro sign, E2 82 AC. 0x81 has no character in Windows-1252 and comes out as
    // U+0081, C2 81, so no byte gets lost.
    const struct {
        std::string bytes;
        bool utf8;
        std::string anzeige;
    } faelle[] = {
        {"", true, ""},
        {"Ramipril 5 mg", true, "Ramipril 5 mg"},
        {"B\xC3\xA4rentraube \xC2\xBD \xE2\x82\xAC \xF0\x9F\x92\x8A", true,
         "B\xC3\xA4rentraube \xC2\xBD \xE2\x82\xAC \xF0\x9F\x92\x8A"},
        {"B\xE4rentraube", false, "B\xC3\xA4rentraube"},
        {"\x80\x81\x9F\xA0\xFF", false, "\xE2\x82\xAC\xC2\x81\xC5\xB8\xC2\xA0\xC3\xBF"},
        // Cut, overlong, surrogate and beyond U+10FFFF: none of them is UTF-8.
        {"\xC3", false, "\xC3\x83"},
        {"\xC0\xAF", false, "\xC3\x80\xC2\xAF"},
        {"\xE0\x9F\xBF", false, "\xC3\xA0\xC5\xB8\xC2\xBF"},
        {"\xED\xA0\x80", false, "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
        {"\xF4\x90\x80\x80", false, "\xC3\xB4\xC2\x90\xE2\x82\xAC\xE2\x82\xAC"},
        {"\xE2\x82", false, "\xC3\xA2\xE2\x80\x9A"},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(testing::PrintToString(fall.bytes));
        EXPECT_EQ(GueltigesUtf8(fall.bytes), fall.utf8);
        EXPECT_EQ(AnzeigeText(fall.bytes), fall.anzeige);
    }
}
