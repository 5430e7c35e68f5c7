/*
 * Runs ZahlplatzFuer through a table of digit counts and widths, passing a simple formula in place
 * of real font measurement.
 */
#include "Zahlplatz.h"

#include <gtest/gtest.h>
#include <string>

// A number of `zeichen` digits at 9 pixels a digit in a 16-pixel font, in proportion at others.
TEST(Zahlplatz, aNumberFirstWidensItsControlToTheLeftThenShrinksItsFont) {
    // Eight digits need 72 pixels at font 16 and 67 at 15, but 63 at 14, the first size within the
    // limit. The division truncates: eleven digits at 10 give 61.
    const struct {
        const char* fall;
        int zeichen;
        int breite, hoechstens;
        Zahlplatz platz;
    } faelle[] = {
        {"fits", 4, 40, 63, {40, 16}},
        {"fits exactly", 5, 45, 63, {45, 16}},
        {"one digit too many: wider", 5, 40, 63, {45, 16}},
        {"as wide as it may be", 7, 40, 63, {63, 16}},
        {"wider still: a smaller font", 8, 40, 63, {63, 14}},
        {"eleven characters", 11, 40, 63, {63, 10}},
        {"too many for the smallest font", 20, 40, 63, {63, KleinsteZahlPixel}},
        {"a field that cannot widen", 8, 64, 64, {64, 14}},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.fall);
        const int zeichen = fall.zeichen;
        EXPECT_EQ(ZahlplatzFuer(fall.breite, fall.hoechstens, 16,
                                [zeichen](int pixel) { return zeichen * pixel * 9 / 16; }),
                  fall.platz);
    }
}
