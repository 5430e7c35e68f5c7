/*
 * Feeds saved values and a fixed today, which the results place on 10.03.2026, to Anfangsanzeige
 * and checks the state it returns. The saving date yields the days passed, those days are deducted
 * from the stocks, and a row's dose and remaining stock then give its display. A separate flag
 * reports that named rows were shown without a deduction because no saving date could be read.
 */
#include "Anfangsanzeige.h"

#include "Testdaten.h"

#include <gtest/gtest.h>

using namespace kapsolin;
using namespace kapsolin::test;

// The first case traced: five days at a quarter use up one whole tablet of 3, leaving 2. Those
// last 8 days, less 1 for the piece already taken, so 7 days, ending on 17.03.2026. The interval
// is 4 because the quarter takes precedence over the half.
TEST(Anfangsanzeige, evaluatesTheListedDosesThenBringsEveryRowUpToDate) {
    const struct {
        const char* fall;
        GespeicherteWerte werte;
        std::int32_t tageVergangen, speicherintervall;
        int zeile; // the row looked at below
        // Index into the dose list; 0 stands for the entry "wählen" and also for a saved dose that
        // is empty or unknown.
        int dosisPosition;
        ZeilenAnzeige anzeige;
    } faelle[] = {
        {"five days, a quarter and a half tablet",
         Werte("05.03.2026", {{1, {"Ramipril", "1 tgl.", "20"}},
                              {3, {"Vitamin D3", Viertel, "3"}},
                              {4, {"Magnesium", Halb, "100"}}}),
         5,
         4,
         3,
         1,
         {true, "2", "7", "17.03.2026", Ampelfarbe::clRed, 7}},
        // A row without a name still sets the interval through its list.
        {"half tablet in an unnamed row",
         Werte("05.03.2026", {{1, {"Ramipril", "1 tgl.", "20"}}, {2, {"", Halb, "9"}}}),
         5,
         2,
         1,
         3,
         {true, "15", "15", "25.03.2026", Ampelfarbe::clYellow, 15}},
        // The list shows "wählen" for a dose that is none of the six; the row then has no dose.
        {"unknown dose",
         Werte("05.03.2026", {{2, {"Alt", "1 Tgl.", "30"}}}),
         5,
         1,
         2,
         0,
         {true, "0", "0", "10.03.2026", Ampelfarbe::clRed, 0}},
        {"no dose saved",
         Werte("05.03.2026", {{2, {"Alt", "", "30"}}}),
         5,
         1,
         2,
         0,
         {true, "0", "0", "10.03.2026", Ampelfarbe::clRed, 0}},
        // Without a saving date nothing is deducted.
        {"no saving date",
         Werte("", {{1, {"Ramipril", "1 tgl.", "20"}}}),
         0,
         1,
         1,
         3,
         {true, "20", "20", "30.03.2026", Ampelfarbe::clYellow, 20}},
        {"saving date is no date",
         Werte("31.02.2026", {{1, {"Ramipril", "1 tgl.", "20"}}}),
         0,
         1,
         1,
         3,
         {true, "20", "20", "30.03.2026", Ampelfarbe::clYellow, 20}},
        {"empty row",
         Werte("05.03.2026", {}),
         5,
         1,
         6,
         0,
         {false, "", "", "", Ampelfarbe::clDefault, 0}},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.fall);
        const AnfangsanzeigeErgebnis ergebnis = Anfangsanzeige(fall.werte, TestHeute);
        EXPECT_EQ(ergebnis.Auswertung.TageVergangen, fall.tageVergangen);
        EXPECT_EQ(ergebnis.Auswertung.Speicherintervall, fall.speicherintervall);
        // The table numbers rows from 1, the result arrays from 0, so row 3 is index 2.
        const auto index = static_cast<std::size_t>(fall.zeile - 1);
        EXPECT_EQ(ergebnis.DosisPositionen[index], fall.dosisPosition);
        EXPECT_EQ(ergebnis.Zeilen[index], fall.anzeige);
    }
}

// Two conditions must meet: no readable saving date and a row whose name is not empty. A single
// blank already counts as a name.
TEST(Anfangsanzeige, saysTheStocksStayedOnlyWhereNamedRowsHaveNoSavingDate) {
    const struct {
        const char* fall;
        GespeicherteWerte werte;
        bool nichtAngepasst;
    } faelle[] = {
        {"no saving date", Werte("", {{1, {"Ramipril", "1 tgl.", "20"}}}), true},
        {"saving date is no date", Werte("31.02.2026", {{4, {"Ramipril", "1 tgl.", "20"}}}), true},
        {"a name of blanks in the last row", Werte("", {{10, {" ", "", ""}}}), true},
        {"a valid saving date", Werte("05.03.2026", {{1, {"Ramipril", "1 tgl.", "20"}}}), false},
        // Nothing named has a stock to bring up to date.
        {"no name, only dose and stock", Werte("", {{2, {"", Halb, "9"}}}), false},
        {"no rows at all", Werte("kein Datum", {}), false},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.fall);
        EXPECT_EQ(Anfangsanzeige(fall.werte, TestHeute).VorraeteNichtAngepasst,
                  fall.nichtAngepasst);
    }
}
