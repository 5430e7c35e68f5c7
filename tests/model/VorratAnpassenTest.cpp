/*
 * Checks how a saved row becomes its display and how the new stocks return to the rows.
 * VorratAnpassen deducts the days passed, then derives the days of supply, the run-out date and
 * the light from what is left. VorraeteAnpassen supplies the displays for the whole set of rows,
 * and VorraeteUebernehmen writes their stocks back where a row has a name.
 */
#include "VorratAnpassen.h"

#include "Dosis.h"
#include "Testdaten.h"

#include <gtest/gtest.h>

using namespace kapsolin;
using namespace kapsolin::test;
using namespace std::chrono;

namespace {
// The time of day must not show in the results: a supply of 0 days ends on 10.03.2026 itself.
const Datumswert Heute = DatumswertVon(2026y / March / 10, hours{9} + minutes{30});
} // namespace

// The light follows the days of supply, not the tablets: red up to 7, yellow from 8 to 30, green
// from 31. Two tablets at a quarter a day are therefore red with 7 days left.
TEST(VorratAnpassen, deductsElapsedDaysAndDerivesSupply) {
    const struct {
        GespeicherteZeile zeile;
        std::int32_t tageVergangen;
        // The last member holds the days as a number wider than 32 bits: 2147483647 tablets at a
        // quarter give 8589934588 days, less 3 for the pieces taken, which is 8589934585.
        ZeilenAnzeige anzeige;
    } faelle[] = {
        {{"Ramipril", "1 tgl.", "20"},
         5,
         {true, "15", "15", "25.03.2026", Ampelfarbe::clYellow, 15}},
        {{"Vitamin D3", Viertel, "3"}, 5, {true, "2", "7", "17.03.2026", Ampelfarbe::clRed, 7}},
        {{"A", "1 tgl.", "8"}, 0, {true, "8", "8", "18.03.2026", Ampelfarbe::clYellow, 8}},
        {{"A", "1 tgl.", "30"}, 0, {true, "30", "30", "09.04.2026", Ampelfarbe::clYellow, 30}},
        {{"A", "1 tgl.", "31"}, 0, {true, "31", "31", "10.04.2026", Ampelfarbe::clGreen, 31}},
        {{"A", "1 tgl.", "7"}, 0, {true, "7", "7", "17.03.2026", Ampelfarbe::clRed, 7}},
        {{"A", "1 tgl.", "0"}, 0, {true, "0", "0", "10.03.2026", Ampelfarbe::clRed, 0}},
        {{"A", "1 tgl.", "10"}, 15, {true, "-5", "-5", "05.03.2026", Ampelfarbe::clRed, -5}},
        // A dose that names no dose: nothing left, the stock of 0 replaces the old one.
        {{"A", "w\xC3\xA4hlen", "50"}, 3, {true, "0", "0", "10.03.2026", Ampelfarbe::clRed, 0}},
        {{"A", "", "50"}, 0, {true, "0", "0", "10.03.2026", Ampelfarbe::clRed, 0}},
        // With no elapsed days the stock is only written back in plain decimal form.
        {{" ", "1 tgl.", " 012"}, 0, {true, "12", "12", "22.03.2026", Ampelfarbe::clYellow, 12}},
        {{"A", "1 tgl.", "+40"}, 0, {true, "40", "40", "19.04.2026", Ampelfarbe::clGreen, 40}},
        {{"A", "1 tgl.", "2147483647"},
         0,
         {true, "2147483647", "2147483647", "nach 9999", Ampelfarbe::clGreen, 2147483647}},
        {{"A", "1 tgl.", "-2147483648"},
         0,
         {true, "-2147483648", "-2147483648", "vor 0001", Ampelfarbe::clRed, -2147483648}},
        // Days and run-out date never wrap: beyond the calendar's end the date says so, green.
        {{"A", Viertel, "600000000"},
         0,
         {true, "600000000", "2400000000", "nach 9999", Ampelfarbe::clGreen, 2400000000}},
        {{"A", Viertel, "2147483647"},
         3,
         {true, "2147483647", "8589934585", "nach 9999", Ampelfarbe::clGreen, 8589934585}},
        {{"A", Halb, "1073741824"},
         0,
         {true, "1073741824", "2147483648", "nach 9999", Ampelfarbe::clGreen, 2147483648}},
        {{"A", Viertel, "-2147483648"},
         0,
         {true, "-2147483648", "-8589934592", "vor 0001", Ampelfarbe::clRed, -8589934592}},
        // A row without a name gets only its circle.
        {{"", "1 tgl.", "20"}, 5, {false, "", "", "", Ampelfarbe::clDefault, 0}},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.zeile.Medikament + " " + fall.zeile.Einnahme + " " + fall.zeile.Vorrat);
        EXPECT_EQ(VorratAnpassen(fall.zeile, fall.tageVergangen, Heute), fall.anzeige);
    }
}

// Four days at a quarter take one tablet of 3 and at a half two of 10. A named row without a known
// dose ends at 0, whereas an unnamed row keeps even a text that is no number, and its leading
// blank.
TEST(VorraeteUebernehmen, namedRowsTakeTheUpdatedStock_unnamedRowsKeepTheirText) {
    // Each row as saved, and its saved stock once four days have been deducted.
    const struct {
        GespeicherteZeile zeile;
        std::string vorrat;
    } faelle[AnzahlZeilen] = {
        {{"Ramipril", "1 tgl.", "20"}, "16"},
        {{"", "1 tgl.", "20"}, "20"},
        {{"Vitamin D3", Viertel, "3"}, "2"},
        {{"", "", "viele"}, "viele"},
        // Blanks name a row.
        {{" ", Halb, "10"}, "8"},
        {{"A", "2 tgl.", "+40"}, "32"},
        {{"", "", ""}, ""},
        {{"B", "w\xC3\xA4hlen", "50"}, "0"},
        {{"C", "1 tgl.", " 012"}, "8"},
        {{"", Halb, " 012"}, " 012"},
    };
    std::array<GespeicherteZeile, AnzahlZeilen> zeilen;
    for (std::size_t i = 0; i < AnzahlZeilen; ++i) {
        zeilen[i] = faelle[i].zeile;
    }
    // The displays are worked out from the saved texts before VorraeteUebernehmen is entered.
    // Running the pair again on the same rows would deduct the four days a second time.
    VorraeteUebernehmen(zeilen, VorraeteAnpassen(zeilen, 4, Heute));
    for (std::size_t i = 0; i < AnzahlZeilen; ++i) {
        SCOPED_TRACE(i + 1);
        // Name and dose are compared with the saved row, since the update may change nothing but
        // the stock.
        const GespeicherteZeile& vorher = faelle[i].zeile;
        EXPECT_EQ(zeilen[i],
                  (GespeicherteZeile{vorher.Medikament, vorher.Einnahme, faelle[i].vorrat}));
    }
}
