/*
 * Checks how Auswertung turns the saving date, the current time and the doses of the rows into the
 * days passed, the saving interval and the advice shown for it. The doses alone set the interval:
 * 4 days with a quarter tablet, 2 with a half, otherwise 1. The days passed are then measured
 * against that interval, and the light is green when a multiple of it is reached. An unreadable
 * date counts as zero days passed.
 */
#include "Auswertung.h"

#include "Dosis.h"
#include "Testdaten.h"

#include <gtest/gtest.h>

using namespace kapsolin;
using namespace kapsolin::test;
using namespace std::chrono;

namespace {

// The afternoon hour matters: with a time after midnight, a saved date in the past and one in the
// future round differently to whole days.
const Datumswert HeuteMittag = DatumswertVon(2026y / March / 10, hours{14});

// Fills the rows from the first one on and leaves the rest empty. The list may hold at most
// AnzahlZeilen entries, because std::copy does not check the size of its target.
std::array<std::string, AnzahlZeilen> Dosen(std::initializer_list<std::string> erste) {
    std::array<std::string, AnzahlZeilen> dosen{};
    std::copy(erste.begin(), erste.end(), dosen.begin());
    return dosen;
}

} // namespace

// The days left run up to the next multiple of the interval. Five days at an interval of 4 leave a
// remainder of 1, so 3 days are missing and the light is red; eight days at an interval of 2 leave
// no remainder, so today is the best time and the light is green.
TEST(Auswertung, everyOutcomeOfIntervalAndRest) {
    const std::string inTagen3 = "(optimaler Zeitpunkt: in 3 Tagen)";
    const std::string inTagen2 = "(optimaler Zeitpunkt: in 2 Tagen)";
    const std::string heute = "(optimaler Zeitpunkt: heute)";
    const std::string morgen = "(optimaler Zeitpunkt: morgen)";
    const struct {
        std::string letztesDatum;
        std::array<std::string, AnzahlZeilen> dosen;
        std::int32_t tage, intervall, bisSpeichern;
        Ampelfarbe ampel;
        std::string hinweis;
    } faelle[] = {
        {"10.03.2026", Dosen({"1 tgl."}), 0, 1, 0, Ampelfarbe::clGreen, heute},
        {"07.03.2026", Dosen({"1 tgl.", "3 tgl."}), 3, 1, 0, Ampelfarbe::clGreen, heute},
        {"02.03.2026", Dosen({Halb}), 8, 2, 0, Ampelfarbe::clGreen, heute},
        {"09.03.2026", Dosen({Halb}), 1, 2, 1, Ampelfarbe::clRed, morgen},
        {"06.03.2026", Dosen({Viertel}), 4, 4, 0, Ampelfarbe::clGreen, heute},
        {"09.03.2026", Dosen({Viertel}), 1, 4, 3, Ampelfarbe::clRed, inTagen3},
        {"08.03.2026", Dosen({Viertel}), 2, 4, 2, Ampelfarbe::clRed, inTagen2},
        {"07.03.2026", Dosen({Viertel}), 3, 4, 1, Ampelfarbe::clRed, morgen},
        // A quarter wins over a half, wherever the rows are.
        {"05.03.2026", Dosen({"", Halb, "", "", "", "", "", "", "", Viertel}), 5, 4, 3,
         Ampelfarbe::clRed, inTagen3},
        // A saved date in the future counts too: two days ahead is one day at 14:00.
        {"12.03.2026", Dosen({Halb}), 1, 2, 1, Ampelfarbe::clRed, morgen},
        {"10.03.2026 ", Dosen({"w\xC3\xA4hlen"}), 0, 1, 0, Ampelfarbe::clGreen, heute},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.letztesDatum + " " + fall.hinweis);
        const auto ergebnis = Auswertung(fall.letztesDatum, HeuteMittag, 0.0, fall.dosen);
        EXPECT_TRUE(ergebnis.SpeicherdatumBekannt);
        // Dereferencing needs a date that DatumLesen accepts, so unreadable texts belong in the
        // table of unknownSavingDateDeductsNothing. Trailing blanks are accepted.
        EXPECT_EQ(ergebnis.Speicherdatum, *DatumLesen(fall.letztesDatum));
        EXPECT_EQ(ergebnis.TageVergangen, fall.tage);
        EXPECT_EQ(ergebnis.TageText, std::to_string(fall.tage));
        EXPECT_EQ(ergebnis.Speicherintervall, fall.intervall);
        EXPECT_EQ(ergebnis.TageBisSpeichern, fall.bisSpeichern);
        EXPECT_EQ(ergebnis.Speicherampel, fall.ampel);
        EXPECT_EQ(ergebnis.Speicherhinweis, fall.hinweis);
    }
}

// A saved date has no time of day and so means its midnight. At 23:59 yesterday's date is almost
// two days back and must still count as 1.
TEST(Auswertung, countsThePassingOfMidnightNotOfTwentyFourHours) {
    const auto dosen = Dosen({Halb});
    for (const minutes uhrzeit : {minutes{0}, minutes{14 * 60}, minutes{23 * 60 + 59}}) {
        SCOPED_TRACE(uhrzeit.count());
        const Datumswert heute = DatumswertVon(2026y / March / 10, uhrzeit);
        EXPECT_EQ(Auswertung("10.03.2026", heute, 0.0, dosen).TageVergangen, 0);
        EXPECT_EQ(Auswertung("09.03.2026", heute, 0.0, dosen).TageVergangen, 1);
    }
}

// An unknown saving date would otherwise deduct every day since 1899.
TEST(Auswertung, unknownSavingDateDeductsNothing) {
    // The date known so far is handed back only for an empty text; other unreadable texts, a
    // single blank included, give 0.0.
    const Datumswert bisher = DatumswertVon(2026y / March / 1);
    const struct {
        std::string letztesDatum;
        Datumswert speicherdatum;
    } faelle[] = {
        {"", bisher},
        {"31.02.2026", 0.0},
        {"gestern", 0.0},
        {" ", 0.0},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE("\"" + fall.letztesDatum + "\"");
        const auto ergebnis = Auswertung(fall.letztesDatum, HeuteMittag, bisher, Dosen({Halb}));
        EXPECT_FALSE(ergebnis.SpeicherdatumBekannt);
        EXPECT_EQ(ergebnis.Speicherdatum, fall.speicherdatum);
        EXPECT_EQ(ergebnis.TageVergangen, 0);
        EXPECT_EQ(ergebnis.TageText, "0");
        EXPECT_EQ(ergebnis.Speicherintervall, 2);
        EXPECT_EQ(ergebnis.Speicherampel, Ampelfarbe::clGreen);
        EXPECT_EQ(ergebnis.Speicherhinweis, "(optimaler Zeitpunkt: heute)");
    }
}
