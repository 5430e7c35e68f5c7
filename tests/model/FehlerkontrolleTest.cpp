/*
 * Checks the error text that Eingabefehler builds from the ten input rows. A row without a name is
 * skipped; a named row needs a known dose and a stock that is a number other than 0 within 32
 * bits. The messages are joined in row order, the dose before the stock, and an empty result means
 * that the input can be accepted.
 */
#include "Fehlerkontrolle.h"

#include "Dosis.h"

#include <gtest/gtest.h>

using namespace kapsolin;

namespace {
const std::string Waehlen(DosisWaehlen);
// The expected messages are put together from these pieces around the medication's name. The
// closing pieces carry the line break, so several errors follow each other without a separator and
// the last one ends with a break too.
const std::string KeineDosis = "Keine Dosis f\xC3\xBCr ";
const std::string KeinVorrat = "Kein g\xC3\xBCltiger Vorrat f\xC3\xBCr ";
const std::string Gewaehlt = " gew\xC3\xA4hlt\r\n";
const std::string VorratVon = "Vorrat von ";
const std::string ZuGross = " ist zu gro\xC3\x9F\r\n";
} // namespace

// A negative stock passes, while 0 gets the same message as a text that is no number. Size is
// judged on the full value: 4294967296 has only zeros in its low 32 bits, yet it is reported as
// too large and not as 0.
TEST(Eingabefehler, checksDoseAndStockOfEveryNamedRow) {
    const struct {
        GespeicherteZeile zeile;
        std::string fehler;
    } faelle[] = {
        {{"A", "1 tgl.", "7"}, ""},
        {{"A", "1 tgl.", " 7"}, ""},
        {{"A", "1 tgl.", "+7"}, ""},
        {{"A", "1 tgl.", "007"}, ""},
        {{"A", "1 tgl.", "-5"}, ""},
        {{"A", "\xC2\xBC tgl.", "1"}, ""},
        {{"A", "1 tgl.", "0"}, KeinVorrat + "A" + Gewaehlt},
        {{"A", "1 tgl.", ""}, KeinVorrat + "A" + Gewaehlt},
        {{"A", "1 tgl.", " "}, KeinVorrat + "A" + Gewaehlt},
        {{"A", "1 tgl.", "abc"}, KeinVorrat + "A" + Gewaehlt},
        {{"A", "1 tgl.", "12 "}, KeinVorrat + "A" + Gewaehlt},
        {{"A", "1 tgl.", "1,5"}, KeinVorrat + "A" + Gewaehlt},
        {{"A", "1 tgl.", "1.5"}, KeinVorrat + "A" + Gewaehlt},
        // The 32-bit limits pass; one beyond them would be saved and come back wrapped around.
        {{"A", "1 tgl.", "2147483647"}, ""},
        {{"A", "1 tgl.", "-2147483648"}, ""},
        {{"A", "1 tgl.", "2147483648"}, VorratVon + "A" + ZuGross},
        {{"A", "1 tgl.", "-2147483649"}, VorratVon + "A" + ZuGross},
        {{"A", "1 tgl.", "99999999999"}, VorratVon + "A" + ZuGross},
        {{"A", "1 tgl.", "4294967296"}, VorratVon + "A" + ZuGross},
        {{"A", "1 tgl.", " +0003000000000"}, VorratVon + "A" + ZuGross},
        {{"A", Waehlen, "3000000000"}, KeineDosis + "A" + Gewaehlt + VorratVon + "A" + ZuGross},
        {{"A", Waehlen, "7"}, KeineDosis + "A" + Gewaehlt},
        {{"A", "", "7"}, KeineDosis + "A" + Gewaehlt},
        {{"A", Waehlen, "0"}, KeineDosis + "A" + Gewaehlt + KeinVorrat + "A" + Gewaehlt},
        {{" ", Waehlen, "x"}, KeineDosis + " " + Gewaehlt + KeinVorrat + " " + Gewaehlt},
        {{"", Waehlen, "abc"}, ""},
        // Bytes that are no UTF-8 are named as their field shows them.
        {{"B\xE4r", Waehlen, "7"}, KeineDosis + "B\xC3\xA4r" + Gewaehlt},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE("\"" + fall.zeile.Medikament + "\" \"" + fall.zeile.Einnahme + "\" \"" +
                     fall.zeile.Vorrat + "\"");
        std::array<GespeicherteZeile, AnzahlZeilen> zeilen{};
        // The row sits between empty ones, so each case also shows that unnamed rows add nothing
        // to the text.
        zeilen[4] = fall.zeile;
        EXPECT_EQ(Eingabefehler(zeilen), fall.fehler);
    }
}

// Row 2 has both errors and row 7 only a bad stock; the valid row 1 must leave no trace.
TEST(Eingabefehler, listsTheErrorsOfAllRowsInRowOrder) {
    std::array<GespeicherteZeile, AnzahlZeilen> zeilen{};
    zeilen[0] = {"Gut", "1 tgl.", "10"};
    zeilen[1] = {"B", Waehlen, "0"};
    zeilen[6] = {"G", "2 tgl.", "x"};
    EXPECT_EQ(Eingabefehler(zeilen), KeineDosis + "B" + Gewaehlt + KeinVorrat + "B" + Gewaehlt +
                                         KeinVorrat + "G" + Gewaehlt);
}
