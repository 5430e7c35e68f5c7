/*
 * Checks how the bytes of a data file become a GespeicherteWerte, and which lines set nothing. The
 * table cases run twice: through DatenLaden from a real file, and through a Zeilenleser fed
 * directly, so that the cuts between pieces can be placed at will. A Zeilenleser takes any number
 * of Verarbeite calls, and then Abschliessen so that a last line without a line end counts.
 * Expected values are built by applying a change to Vorbelegt(), the same start the reader gets,
 * so a field set by mistake shows as a difference. Further tests put line ends, keys and long
 * values across the borders of LeseBlockGroesse.
 */
#include "BlockweiseLesen.h"
#include "Datendatei.h"
#include "TestHilfen.h"
#include "Zeilenleser.h"

#include <cctype>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <system_error>

using namespace kapsolin;
using namespace kapsolin::test;

namespace {

using Aenderung = std::function<void(GespeicherteWerte&)>;

// One content and its expected result. The change must hold a callable, because Erwartet calls it
// without asking; a case that changes nothing therefore uses Nichts and not an empty function.
struct LeseFall {
    const char* name;
    std::string inhalt;
    Aenderung erwartet; // what the file changes in Vorbelegt()

    // googletest finds this overload through the argument's type and uses it to print the
    // parameter. PrintToString shows control bytes such as CR or 0x1A as escapes, so they can be
    // read in the output.
    friend void PrintTo(const LeseFall& fall, std::ostream* aus) {
        *aus << fall.name << ": " << testing::PrintToString(fall.inhalt);
    }
};

const Aenderung Nichts = [](GespeicherteWerte&) {};
const Aenderung Vorrat1Ist5 = [](GespeicherteWerte& w) { w.Zeilen[0].Vorrat = "5"; };
const Aenderung Vorrat1Und2 = [](GespeicherteWerte& w) {
    w.Zeilen[0].Vorrat = "5";
    w.Zeilen[1].Vorrat = "6";
};
const Aenderung DatumMedikament1Vorrat1 = [](GespeicherteWerte& w) {
    w.LetztesDatum = "01.02.2026";
    w.Zeilen[0].Medikament = "A";
    w.Zeilen[0].Vorrat = "5";
};

// Names must stay different after everything but letters and digits has become '_', since the test
// names are made from them. A literal is split after \x1A where the next character is a hex digit:
// "\x1Aat1" would otherwise take the 'a' into the escape. Content with a NUL byte needs its length
// given, 12 in the case below, or the string would end at the NUL.
const LeseFall LeseFaelle[] = {
    {"LF", "LetztesDatum=01.02.2026\nMedikament1=A\nVorrat1=5\n", DatumMedikament1Vorrat1},
    {"CR LF", "LetztesDatum=01.02.2026\r\nMedikament1=A\r\nVorrat1=5\r\n", DatumMedikament1Vorrat1},
    {"lone CR", "LetztesDatum=01.02.2026\rMedikament1=A\rVorrat1=5\r", DatumMedikament1Vorrat1},
    {"mixed line ends, none at the end", "Medikament1=A\r\nEinnahme1=B\nVorrat1=C\rMedikament2=D",
     [](GespeicherteWerte& w) {
         // The braces fill a row in the order Medikament, Einnahme, Vorrat.
         w.Zeilen[0] = {"A", "B", "C"};
         w.Zeilen[1].Medikament = "D";
     }},
    {"empty lines of every kind", "\n\r\n\r\rVorrat1=5\n\n\r\n", Vorrat1Ist5},
    {"LF then CR is two line ends", "Vorrat1=5\n\rVorrat2=6", Vorrat1Und2},
    {"CR CR LF", "Vorrat1=5\r\r\nVorrat2=6", Vorrat1Und2},
    {"Ctrl-Z ends the data, the line before it counts", "Vorrat1=5\x1AVorrat2=6\nMedikament1=A\n",
     Vorrat1Ist5},
    {"Ctrl-Z at a line start", "Vorrat1=5\r\n\x1AVorrat2=6\r\n", Vorrat1Ist5},
    {"Ctrl-Z inside a key",
     "Vorr\x1A"
     "at1=5\n",
     Nichts},
    {"Ctrl-Z right after a key sets empty",
     "Vorrat1=\x1A"
     "5\n",
     [](GespeicherteWerte& w) { w.Zeilen[0].Vorrat = ""; }},
    {"key in other case", "vorrat1=5\nVORRAT2=6\nmedikament3=A\n", Nichts},
    {"blank before the equals sign", "Vorrat1 =5\n", Nichts},
    {"leading blank or tab", " Vorrat1=5\n\tVorrat2=6\n", Nichts},
    {"key later in the line", "xVorrat1=5\n#Vorrat2=6\n", Nichts},
    {"key without equals sign", "Vorrat1\nVorrat15=3\nLetztesDatum\n", Nichts},
    {"byte-order mark makes only line 1 unknown", "\xEF\xBB\xBFMedikament1=A\r\nVorrat1=5\r\n",
     Vorrat1Ist5},
    {"later line wins", "Vorrat1=5\nMedikament1=A\nVorrat1=6\n",
     [](GespeicherteWerte& w) {
         w.Zeilen[0].Medikament = "A";
         w.Zeilen[0].Vorrat = "6";
     }},
    {"Medikament10 is not Medikament1", "Medikament10=X\nVorrat10=9\n",
     [](GespeicherteWerte& w) {
         // Row numbers in keys start at 1 and indexes at 0, so Medikament10 belongs to index 9.
         // Taking the key for Medikament1 would change index 0, which is expected to stay as it
         // was.
         w.Zeilen[9].Medikament = "X";
         w.Zeilen[9].Vorrat = "9";
     }},
    {"every field of a row goes to its own place", "Vorrat7=c\nEinnahme7=b\nMedikament7=a\n",
     [](GespeicherteWerte& w) {
         // The file names the fields in the reverse order, so a reader that went by position
         // instead of by key would swap "a" and "c".
         w.Zeilen[6] = {"a", "b", "c"};
     }},
    {"empty value", "Vorrat1=\nLetztesDatum=\n",
     [](GespeicherteWerte& w) {
         w.Zeilen[0].Vorrat = "";
         w.LetztesDatum = "";
     }},
    {"value starting with equals sign", "Medikament1==a\n",
     [](GespeicherteWerte& w) { w.Zeilen[0].Medikament = "=a"; }},
    {"blanks in and around the value kept", "Medikament1= A b \nEinnahme1=\xC2\xBD tgl. \n",
     [](GespeicherteWerte& w) {
         w.Zeilen[0].Medikament = " A b ";
         w.Zeilen[0].Einnahme = "\xC2\xBD tgl. ";
     }},
    {"NUL byte is part of the value", std::string("Vorrat1=a\0b\n", 12),
     [](GespeicherteWerte& w) { w.Zeilen[0].Vorrat = std::string("a\0b", 3); }},
    {"junk that starts like a key",
     "Medikamente-Liste\nLetztesDatumX=1\nVorrat\nEinnahmen=2\nMedikament=3\nVorrat1=7\n",
     [](GespeicherteWerte& w) { w.Zeilen[0].Vorrat = "7"; }},
    {"empty file", "", Nichts},
    {"last line without line end", "Vorrat1=5", Vorrat1Ist5},
};

// Starts from the same values the reader is given, so the comparison also covers the fields a case
// does not mention.
GespeicherteWerte Erwartet(const LeseFall& fall) {
    GespeicherteWerte werte = Vorbelegt();
    fall.erwartet(werte);
    return werte;
}

// Feeds `inhalt` to a Zeilenleser in pieces of `stueck` bytes, the last piece shorter.
GespeicherteWerte StueckweiseLesen(std::string_view inhalt, std::size_t stueck) {
    GespeicherteWerte werte = Vorbelegt();
    Zeilenleser leser(werte);
    // `stueck` must not be 0, or `pos` would never advance. substr shortens the last piece by
    // itself: 5 bytes in pieces of 2 give 2, 2 and 1. The result of Verarbeite is not looked at,
    // so the pieces behind a Ctrl-Z are fed too and must change nothing.
    for (std::size_t pos = 0; pos < inhalt.size(); pos += stueck) {
        leser.Verarbeite(inhalt.substr(pos, stueck));
    }
    leser.Abschliessen();
    return werte;
}

class DatenLadenFall : public testing::TestWithParam<LeseFall> {};

TEST_P(DatenLadenFall, fromFile) {
    const TestOrdner ordner;
    const std::string pfad = ordner.Datei("Kapsolin.ini");
    DateiSchreiben(pfad, GetParam().inhalt);

    GespeicherteWerte werte = Vorbelegt();
    const DateiErgebnis ergebnis = DatenLaden(pfad, werte);

    EXPECT_EQ(ergebnis.Status, DateiStatus::Erledigt);
    EXPECT_EQ(ergebnis.Grund, "");
    EXPECT_EQ(werte, Erwartet(GetParam()));
}

// Block boundaries may fall anywhere: cut the content in two at every position, and also feed it
// byte by byte.
TEST_P(DatenLadenFall, inPiecesCutAnywhere) {
    const std::string& inhalt = GetParam().inhalt;
    const GespeicherteWerte erwartet = Erwartet(GetParam());
    // Both ends are included, so for the 9 bytes of "Vorrat1=5" there are ten cuts, and the first
    // and last of them hand the reader an empty piece. A fresh reader and fresh values for each
    // cut keep one result from hiding another.
    for (std::size_t schnitt = 0; schnitt <= inhalt.size(); ++schnitt) {
        SCOPED_TRACE("cut at " + std::to_string(schnitt));
        GespeicherteWerte werte = Vorbelegt();
        Zeilenleser leser(werte);
        leser.Verarbeite(std::string_view(inhalt).substr(0, schnitt));
        leser.Verarbeite(std::string_view(inhalt).substr(schnitt));
        leser.Abschliessen();
        EXPECT_EQ(werte, erwartet);
    }
    EXPECT_EQ(StueckweiseLesen(inhalt, 1), erwartet) << "byte by byte";
}

INSTANTIATE_TEST_SUITE_P(Lesefaelle, DatenLadenFall, testing::ValuesIn(LeseFaelle),
                         [](const testing::TestParamInfo<LeseFall>& info) {
                             // googletest accepts only letters, digits and '_' here and needs each
                             // name once: "CR LF" becomes "CR_LF", and a second case called
                             // "CR-LF" would clash with it.
                             std::string name;
                             for (const char z : std::string_view(info.param.name)) {
                                 // The cast matters where char is signed: a negative value passed
                                 // to isalnum is undefined behaviour.
                                 name += std::isalnum(static_cast<unsigned char>(z)) ? z : '_';
                             }
                             return name;
                         });

TEST(Zeilenleser, setsNothingForALineCutOffByAReadError) {
    // DatenLaden does not call Abschliessen() after a read error.
    GespeicherteWerte werte = Vorbelegt();
    Zeilenleser leser(werte);
    // Only the first line has its line end. The second is complete to look at, but could be the
    // front of "Vorrat2=60", so it must stay unset as long as Abschliessen is not called.
    leser.Verarbeite("Vorrat1=5\nVorrat2=6");

    GespeicherteWerte erwartet = Vorbelegt();
    erwartet.Zeilen[0].Vorrat = "5";
    EXPECT_EQ(werte, erwartet);
}

TEST(Zeilenleser, asksForNoMoreDataAfterCtrlZ) {
    GespeicherteWerte werte = Vorbelegt();
    Zeilenleser leser(werte);
    EXPECT_TRUE(leser.Verarbeite("Vorrat1=5\r"));
    // The LF at the start continues the CR of the piece before. The Ctrl-Z ends the line as well
    // as the data, so Vorrat2 still counts, and false tells the caller to stop.
    EXPECT_FALSE(leser.Verarbeite("\nVorrat2=6\x1A"));
    // A caller that goes on regardless gets false again, and Vorrat3 keeps its old value.
    EXPECT_FALSE(leser.Verarbeite("Vorrat3=7\n"));
    leser.Abschliessen();

    GespeicherteWerte erwartet = Vorbelegt();
    erwartet.Zeilen[0].Vorrat = "5";
    erwartet.Zeilen[1].Vorrat = "6";
    EXPECT_EQ(werte, erwartet);
}

// A line end must be found at every offset, for each line-end byte, both when skipping a junk line
// and when reading a value: while a key is still open and after it.
TEST(Zeilenleser, findsLineEndsAtEveryOffset) {
    const std::string_view zeilenenden[] = {"\n", "\r", "\r\n"};
    for (std::size_t laenge = 0; laenge < 50; ++laenge) {
        for (const std::string_view zeilenende : zeilenenden) {
            SCOPED_TRACE(testing::Message() << "length " << laenge << ", line end "
                                            << testing::PrintToString(std::string(zeilenende)));
            const std::string wert(laenge, 'w');
            // For length 2 and LF this is "jj\nEinnahme1=ww\nVorrat1=5". Length 0 gives an empty
            // first line and an empty value, which must set Einnahme to "". Vorrat1 at the end
            // shows that the line end behind the value was found.
            const std::string inhalt = std::string(laenge, 'j') + std::string(zeilenende) +
                                       "Einnahme1=" + wert + std::string(zeilenende) + "Vorrat1=5";
            GespeicherteWerte werte = Vorbelegt();
            Zeilenleser leser(werte);
            leser.Verarbeite(inhalt);
            leser.Abschliessen();

            GespeicherteWerte erwartet = Vorbelegt();
            erwartet.Zeilen[0].Einnahme = wert;
            erwartet.Zeilen[0].Vorrat = "5";
            EXPECT_EQ(werte, erwartet);
        }
        SCOPED_TRACE(testing::Message() << "Ctrl-Z after " << laenge);
        GespeicherteWerte werte = Vorbelegt();
        Zeilenleser leser(werte);
        // The key behind the Ctrl-Z stands where a new line could begin, but the data is over, so
        // nothing may be set.
        EXPECT_FALSE(leser.Verarbeite(std::string(laenge, 'j') + "\x1AVorrat1=5\n"));
        EXPECT_EQ(werte, Vorbelegt());
    }
}

// Real files whose given bytes straddle the reader's first block boundary: `davor` ends exactly
// at the boundary, after a junk line that fills the block up to it.
TEST(DatenLadenBlockgrenze, handlesLinesAcrossTheBoundary) {
    const struct {
        const char* name;
        std::string davor;
        std::string danach;
        Aenderung erwartet;
    } faelle[] = {
        {"CR | LF", "Vorrat1=5\r", "\nVorrat2=7\r\n",
         [](GespeicherteWerte& w) {
             w.Zeilen[0].Vorrat = "5";
             w.Zeilen[1].Vorrat = "7";
         }},
        {"CR | key", "Vorrat1=5\r", "Vorrat2=7\r\n",
         [](GespeicherteWerte& w) {
             w.Zeilen[0].Vorrat = "5";
             w.Zeilen[1].Vorrat = "7";
         }},
        {"key split", "Vorr", "at1=5\r\n", Vorrat1Ist5},
        {"equals sign | value", "Vorrat1=", "5\r\n", Vorrat1Ist5},
        {"value split", "Medikament1=ab", "cd\r\n",
         [](GespeicherteWerte& w) { w.Zeilen[0].Medikament = "abcd"; }},
        {"no match | junk", "Vorrat", "X1=5\r\nVorrat1=6",
         [](GespeicherteWerte& w) { w.Zeilen[0].Vorrat = "6"; }},
        {"value | Ctrl-Z", "Vorrat1=5", "\x1AVorrat2=7\r\n", Vorrat1Ist5},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        // For "Vorrat1=5\r", 10 bytes long, the filler line takes LeseBlockGroesse - 10 bytes
        // including its LF, which makes the CR the last byte of the block. `davor` must be shorter
        // than a block, or the unsigned subtraction wraps.
        const std::size_t fuellLaenge = LeseBlockGroesse - fall.davor.size();
        // The LF at the end puts `davor` at a line start; without it the key would be part of the
        // junk line.
        const std::string fuellZeile = std::string(fuellLaenge - 1, 'j') + '\n';

        const TestOrdner ordner;
        const std::string pfad = ordner.Datei("Kapsolin.ini");
        DateiSchreiben(pfad, fuellZeile + fall.davor + fall.danach);
        GespeicherteWerte werte = Vorbelegt();
        EXPECT_EQ(DatenLaden(pfad, werte).Status, DateiStatus::Erledigt);

        GespeicherteWerte erwartet = Vorbelegt();
        fall.erwartet(erwartet);
        EXPECT_EQ(werte, erwartet);
    }
}

TEST(DatenLadenBlockgrenze, readsAValueLongerThanSeveralBlocksWhole) {
    // Counts up, "0 1 2 3 ...", so that a block lost, repeated or put in the wrong place changes
    // the value; a run of one letter would not show a swap. With more than three blocks the value
    // has to be gathered over several reads.
    const std::string langerWert = [] {
        std::string wert;
        for (std::size_t i = 0; wert.size() < 3 * LeseBlockGroesse + 17; ++i) {
            wert += std::to_string(i) + ' ';
        }
        return wert;
    }();
    const TestOrdner ordner;
    const std::string pfad = ordner.Datei("Kapsolin.ini");
    // The second Vorrat1 shows that reading goes on correctly behind the long value: its 2 must
    // replace the 1 from before.
    DateiSchreiben(pfad, "Vorrat1=1\r\nMedikament1=" + langerWert + "\r\nVorrat1=2\r\n");

    GespeicherteWerte werte = Vorbelegt();
    EXPECT_EQ(DatenLaden(pfad, werte).Status, DateiStatus::Erledigt);
    EXPECT_EQ(werte.Zeilen[0].Medikament, langerWert);
    EXPECT_EQ(werte.Zeilen[0].Vorrat, "2");
}

TEST(DatenLadenBlockgrenze, skipsAJunkLineLongerThanSeveralBlocks) {
    // Keys inside the junk line must not count: they do not stand at a line start.
    std::string junk = "Medikamente";
    while (junk.size() < 5 * LeseBlockGroesse) {
        // 0x1B is the byte next to Ctrl-Z and must not end the data, or Vorrat3 behind the junk
        // line would be missing.
        junk += " Vorrat1=9 Medikament2=9\x1B";
    }
    const TestOrdner ordner;
    const std::string pfad = ordner.Datei("Kapsolin.ini");
    DateiSchreiben(pfad, "Vorrat1=1\n" + junk + "\nVorrat3=3\n");

    GespeicherteWerte werte = Vorbelegt();
    EXPECT_EQ(DatenLaden(pfad, werte).Status, DateiStatus::Erledigt);
    GespeicherteWerte erwartet = Vorbelegt();
    erwartet.Zeilen[0].Vorrat = "1";
    erwartet.Zeilen[2].Vorrat = "3";
    EXPECT_EQ(werte, erwartet);
}

TEST(DatenLadenFehler, missingFileIsNotOpenedAndChangesNothing) {
    const TestOrdner ordner;
    GespeicherteWerte werte = Vorbelegt();
    // The folder is there but no file has been written to it. That gives a status of its own, so a
    // caller can tell a missing file from an empty one, which is read as Erledigt.
    const DateiErgebnis ergebnis = DatenLaden(ordner.Datei("Kapsolin.ini"), werte);

    EXPECT_EQ(ergebnis.Status, DateiStatus::NichtVorhanden);
    EXPECT_EQ(werte, Vorbelegt());
}

} // namespace
