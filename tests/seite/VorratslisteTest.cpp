// The page's rows and reorder lines from values, at the functions that own those rules.

#include "Vorratsliste.h"

#include "Datendatei.h"
#include "Datenfaelle.h"
#include "Pruefung.h"
#include "TestHilfen.h"

#include <array>
#include <gtest/gtest.h>
#include <utility>

using namespace kapsolin;
using namespace kapsolin::test;

namespace {

// A whole row becomes one text, so lists can be compared as string vectors and a failing test
// prints them readably. The light goes in as its enum number.
std::string Zeile(const ListenZeile& zeile) {
    return zeile.Name + " | " + zeile.Dosis + " | " + zeile.Vorrat + " | " + zeile.Tage + " | " +
           zeile.Datum + " | " + std::to_string(static_cast<std::uint32_t>(zeile.Licht));
}

std::string Zeile(const std::string& name, const std::string& dosis, const std::string& vorrat,
                  const std::string& tage, const std::string& datum, Ampelfarbe licht) {
    // The braces fill ListenZeile by position. Five of the six values are strings, so two swapped
    // arguments would still compile.
    return Zeile({name, dosis, vorrat, tage, datum, licht});
}

// Keeps the list's order, so a comparison also fails on a missing, extra or misplaced row.
std::vector<std::string> Zeilen(const Vorratsliste& liste) {
    std::vector<std::string> zeilen;
    for (const ListenZeile& zeile : liste.Zeilen) {
        zeilen.push_back(Zeile(zeile));
    }
    return zeilen;
}

// Counts from the fixed PruefHeute, 10.03.2026, and not from the clock, so am(5) gives the same
// date on whatever day the tests run.
const std::string am(std::int32_t tage) {
    return DatumText(TageAddieren(PruefHeute, tage));
}

} // namespace

// The values the page is built from are those of the file (the companion, days since saving) or
// the window's edits (0 days, as a save today would show them).
TEST(Vorratsliste, showsForEveryNamedRowWhatTheStockUpdateGivesAndTheTabletsMissing) {
    // The cases below expect red at 0 and 5 days, yellow at 19, 20 and 29, and green at 40 and 45.
    const Ampelfarbe rot = Ampelfarbe::clRed, gelb = Ampelfarbe::clYellow,
                     gruen = Ampelfarbe::clGreen;
    const struct {
        const char* fall;
        GespeicherteWerte werte;
        // Given to the function, not worked out from the date in `werte`: the first case has a
        // date five days back and yet 0 days, so its stock of 5 stays 5. With 5 days at one tablet
        // a day, 50 becomes 45.
        std::int32_t tageVergangen;
        bool speicherdatumGueltig;
        // Unnamed rows are left out, as row 2 of the second case. A dose the lists do not know
        // shows as "wählen" with stock and days at 0, though 50 tablets were saved. A quarter
        // tablet a day makes 600000000 tablets last 2400000000 days, more than a signed 32-bit
        // number holds.
        std::vector<std::string> zeilen;
        // What is missing is 30 days' doses minus the tablets left, rounded up to whole tablets:
        // 30 halves are 15, minus 9.5 leaves 5.5, so 6 are missing. Where nothing is missing, one
        // line says so.
        std::vector<std::string> nachbestellen;
    } faelle[] = {
        {"stock edited to 5 in the window: red, ordered for 30 days",
         Werte("05.03.2026", {{1, {"Ramipril", "1 tgl.", "5"}}}),
         0,
         true,
         {Zeile("Ramipril", "1 tgl.", "5", "5", am(5), rot)},
         {"Ramipril: 25 Tabletten fehlen für 30 Tage"}},
        {"the file's values five days after saving",
         Werte("05.03.2026", {{1, {"Ramipril", "1 tgl.", "50"}}, {2, {"", "1 tgl.", "5"}}}),
         5,
         true,
         {Zeile("Ramipril", "1 tgl.", "45", "45", am(45), gruen)},
         {"Kein Vorrat muss nachbestellt werden."}},
        {"a shortfall of exactly one tablet",
         Werte("10.03.2026", {{3, {"Eine", "1 tgl.", "29"}}}),
         0,
         true,
         {Zeile("Eine", "1 tgl.", "29", "29", am(29), gelb)},
         {"Eine: 1 Tablette fehlt für 30 Tage"}},
        // Yesterday's half tablet is broken: 9.5 tablets are left, 20.5 missing, so 11 halves.
        {"half a tablet a day, 10 saved yesterday",
         Werte("09.03.2026", {{1, {"Halbe", Halb, "10"}}}),
         1,
         true,
         {Zeile("Halbe", Halb, "10", "19", am(19), gelb)},
         {"Halbe: 6 Tabletten fehlen für 30 Tage"}},
        {"a dose the lists do not know and a name in Windows-1252",
         Werte("10.03.2026", {{1, {"S\xFC\xDF", "1 Tgl.", "50"}}, {4, {"Gut", "2 tgl.", "80"}}}),
         0,
         true,
         {Zeile("Süß", "wählen", "0", "0", am(0), rot),
          Zeile("Gut", "2 tgl.", "80", "40", am(40), gruen)},
         {"Süß: keine Einnahme gewählt, der Bedarf ist unbekannt"}},
        {"a saving date that is no date",
         Werte("kaputt", {{1, {"Ramipril", "1 tgl.", "20"}}}),
         0,
         false,
         {Zeile("Ramipril", "1 tgl.", "20", "20", am(20), gelb)},
         {"Ramipril: 10 Tabletten fehlen für 30 Tage"}},
        {"a stock lasting beyond the calendar",
         Werte("10.03.2026", {{1, {"Viel", Viertel, "600000000"}}}),
         0,
         true,
         {Zeile("Viel", Viertel, "600000000", "2400000000", "nach 9999", gruen)},
         {"Kein Vorrat muss nachbestellt werden."}},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.fall);
        const Vorratsliste liste = VorratslisteFuer(fall.werte, fall.tageVergangen, PruefHeute);
        EXPECT_EQ(liste.Heute, "10.03.2026");
        EXPECT_EQ(liste.Speicherdatum, fall.werte.LetztesDatum);
        EXPECT_EQ(liste.SpeicherdatumGueltig, fall.speicherdatumGueltig);
        EXPECT_EQ(liste.TageVergangen, fall.tageVergangen);
        EXPECT_FALSE(liste.Ungespeichert);
        EXPECT_EQ(Zeilen(liste), fall.zeilen);
        EXPECT_EQ(Nachbestellzeilen(liste), fall.nachbestellen);
    }
}

// The window's list follows the screen: as shown, the file's values days after saving; edited, the
// rows on the screen as a save today would show them, marked unsaved.
TEST(Vorratsliste, ofTheWindowIsTheFilesUntilTheScreenDiffersFromWhatItShowed) {
    const Ampelfarbe rot = Ampelfarbe::clRed, gelb = Ampelfarbe::clYellow;
    const std::string waehlen(DosisWaehlen);
    // Row 3 tells the two sources apart: 3 tablets less five quarters leave 1.75, which is 7 days
    // from the file, while the 2 whole tablets on the screen give 8.
    const GespeicherteWerte datei = Werte("05.03.2026", {{1, {"Ramipril", "1 tgl.", "20"}},
                                                         {3, {"Vitamin D3", Viertel, "3"}},
                                                         {5, {"Alt", "1 Tgl.", "30"}}});
    // Five days later; the list of row 5 shows "wählen" for a dose that is none of the six.
    const std::array<GespeicherteZeile, AnzahlZeilen> gezeigt =
        Werte("", {{1, {"Ramipril", "1 tgl.", "15"}},
                   {3, {"Vitamin D3", Viertel, "2"}},
                   {5, {"Alt", "1 Tgl.", "0"}}})
            .Zeilen;
    std::array<GespeicherteZeile, AnzahlZeilen> bildschirm = gezeigt;
    // Werte counts rows from 1, the array from 0, so index 4 is row 5. The screen now differs from
    // `gezeigt` without an edit, "wählen" against "1 Tgl.", and the first case expects that not to
    // count as unsaved.
    bildschirm[4].Einnahme = waehlen;
    std::array<GespeicherteZeile, AnzahlZeilen> bearbeitet = bildschirm;
    bearbeitet[0].Vorrat = "30";
    std::array<GespeicherteZeile, AnzahlZeilen> verschoben = bildschirm;
    // No value changes, only the places; moved rows must count as an edit too.
    std::swap(verschoben[0], verschoben[2]);
    const struct {
        const char* fall;
        std::array<GespeicherteZeile, AnzahlZeilen> bildschirm;
        // An expected result here, not an input: the call below passes 5 days in each case, and an
        // edited screen must bring them to 0.
        std::int32_t tageVergangen;
        bool ungespeichert;
        // Vitamin D3 lands on both sides of a light's limit: 7 days are red, 8 are yellow.
        std::vector<std::string> zeilen;
    } faelle[] = {
        {"as shown",
         bildschirm,
         5,
         false,
         {Zeile("Ramipril", "1 tgl.", "15", "15", am(15), gelb),
          Zeile("Vitamin D3", Viertel, "2", "7", am(7), rot),
          Zeile("Alt", waehlen, "0", "0", am(0), rot)}},
        {"a stock edited",
         bearbeitet,
         0,
         true,
         {Zeile("Ramipril", "1 tgl.", "30", "30", am(30), gelb),
          Zeile("Vitamin D3", Viertel, "2", "8", am(8), gelb),
          Zeile("Alt", waehlen, "0", "0", am(0), rot)}},
        {"two rows moved",
         verschoben,
         0,
         true,
         {Zeile("Vitamin D3", Viertel, "2", "8", am(8), gelb),
          Zeile("Ramipril", "1 tgl.", "15", "15", am(15), gelb),
          Zeile("Alt", waehlen, "0", "0", am(0), rot)}},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.fall);
        const Vorratsliste liste =
            VorratslisteDesFensters(datei, 5, gezeigt, fall.bildschirm, PruefHeute);
        EXPECT_EQ(liste.Speicherdatum, "05.03.2026");
        EXPECT_TRUE(liste.SpeicherdatumGueltig);
        EXPECT_EQ(liste.TageVergangen, fall.tageVergangen);
        EXPECT_EQ(liste.Ungespeichert, fall.ungespeichert);
        EXPECT_EQ(Zeilen(liste), fall.zeilen);
    }
}

// On every shared data file the page's rows are the companion's, which the window's comparison
// holds to what the window shows at start.
TEST(Vorratsliste, fromTheFileAgreesWithTheCompanionsCheck) {
    for (const Datenfall& fall : Datenfaelle) {
        SCOPED_TRACE(fall.name);
        TestOrdner ordner;
        DateiSchreiben(ordner.Pfad() / "Kapsolin.ini", fall.inhalt);
        GespeicherteWerte werte;
        // ASSERT ends the test at the first file that does not load, because there would be no
        // loaded values to compare.
        ASSERT_TRUE(DatenLaden(ordner.Datei("Kapsolin.ini"), werte).Erledigt());
        const pruefen::Pruefergebnis pruefung = pruefen::Pruefen(werte, PruefHeute);
        // The days are taken from the companion's result, so both sides work with the same number
        // and only what they make of it is compared.
        const Vorratsliste liste = VorratslisteFuer(werte, pruefung.TageVergangen, PruefHeute);
        std::vector<std::string> erwartet;
        for (const pruefen::PruefZeile& zeile : pruefung.Zeilen) {
            erwartet.push_back(
                Zeile(zeile.Name, zeile.Dosis, zeile.Vorrat, zeile.Tage, zeile.Datum, zeile.Licht));
        }
        EXPECT_EQ(Zeilen(liste), erwartet);
        EXPECT_EQ(liste.SpeicherdatumGueltig, pruefung.SpeicherdatumBekannt);
    }
}
