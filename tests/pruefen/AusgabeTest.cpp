/*
 * Drives the command-line program and compares what it prints and the status it returns. Starten
 * hands Ausfuehren a fixed day, a default path and two string streams; the status is 0 to 2 for
 * the worst light, 3 for an unreadable file and 64 for a wrong call. The data files lie in
 * temporary folders, and a listing taken before and after a run shows that reading leaves no
 * trace. The last test starts the built program instead, since the place of its data file and the
 * real clock only come into play there.
 */
#include "Aufruf.h"
#include "Datenfaelle.h"
#include "Pruefung.h"
#include "TestHilfen.h"
#include "VorratAnpassen.h"

#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <sys/wait.h>

using namespace kapsolin::test;
using kapsolin::pruefen::Ausfuehren;

namespace {

// Output and error text are kept apart, so that a test can demand that one of them stays empty.
struct Lauf {
    int status;
    std::string aus, fehler;
};

// The day is passed as a function, so PruefHeute takes the place of the clock and the expected
// dates hold whenever the tests run. They count from 10.03.2026: a stock for 15 days is used up on
// 25.03.2026.
Lauf Starten(const std::vector<std::string>& argumente, const std::string& standardPfad) {
    std::ostringstream aus, fehler;
    const int status = Ausfuehren(
        argumente, [] { return PruefHeute; }, standardPfad, aus, fehler);
    return {status, aus.str(), fehler.str()};
}

// The headings line over columns no wider than their headings.
const std::string Kopf = "Medikament  Einnahme  Vorrat  Tage  aufgebraucht am  Ampel\n";

// Gives a reference into the shared table. An unknown name throws, which GoogleTest reports as a
// failure of the test that asked.
const Datenfall& Fall(std::string_view name) {
    for (const Datenfall& fall : Datenfaelle) {
        if (fall.name == name) {
            return fall;
        }
    }
    throw std::logic_error("no data file " + std::string(name));
}

// GoogleTest builds a new fixture for each test, so no test sees the files of another.
class Ausgabe : public testing::Test {
protected:
    // The file name is fixed, so in a loop the file of one case takes the place of the one before.
    std::string DateiAnlegen(const std::string& inhalt) {
        DateiSchreiben(m_ordner.Pfad() / "Kapsolin.ini", inhalt);
        return m_ordner.Datei("Kapsolin.ini");
    }

    TestOrdner m_ordner;
};

} // namespace

// The status is 2 as soon as one row is red, otherwise 1 with a yellow row and otherwise 0, which
// is also the result when there are no rows.
TEST_F(Ausgabe,
       printsTheHeadingsAndOneAlignedLinePerNamedRowThenTheSavingDate_statusIsTheWorstLight) {
    // The days are not always the shown stock divided by the dose. At ½ a day a stock of 98 would
    // last 196 days, but the row expects 195, which is 97.5 / ½; at ¼ a day 2 would last 8 days,
    // but 7 are expected. Whoever adds a row with a fraction cannot derive the days from the shown
    // stock.
    const struct {
        const char* datei;
        std::string ausgabe;
        int status;
    } faelle[] = {
        {"typical day",
         Kopf + "Ramipril    1 tgl.        15    15  25.03.2026       gelb\n"
                "Vitamin D3  ¼ tgl.         2     7  17.03.2026       rot\n"
                "Magnesium   ½ tgl.        98   195  21.09.2026       grün\n"
                "Alt         wählen         0     0  10.03.2026       rot\n"
                "Speicherdatum 05.03.2026, 5 Tage vergangen\n",
         2},
        // Columns count characters: "Süßholz" is 7 wide, "nach 9999" one less than a date. A
        // heading stands where its column's figures stand, to the right over wider numbers.
        {"umlauts and limits",
         "Medikament  Einnahme      Vorrat       Tage  aufgebraucht am  Ampel\n"
         "Süßholz     2 tgl.            60         30  09.04.2026       gelb\n"
         "Ä           3 tgl.    2147483644  715827881  nach 9999        grün\n"
         "Öl          1 tgl.             9          9  19.03.2026       gelb\n"
         "Grenze      1 tgl.             8          8  18.03.2026       gelb\n"
         "Speicherdatum 09.03.2026, 1 Tag vergangen\n",
         1},
        {"all green",
         Kopf + "Eins        1 tgl.        31    31  10.04.2026       grün\n"
                "Zwei        ½ tgl.        16    32  11.04.2026       grün\n"
                "Speicherdatum 10.03.2026, 0 Tage vergangen\n",
         0},
        {"stock used up",
         Kopf + "Leer        1 tgl.        -8    -8  02.03.2026       rot\n"
                "Reicht      1 tgl.        32    32  11.04.2026       grün\n"
                "Morgen      1 tgl.         1     1  11.03.2026       rot\n"
                "Speicherdatum 20.02.2026, 18 Tage vergangen\n",
         2},
        // As in the window: without a saving date nothing is deducted.
        {"saving date is no date",
         Kopf + "Ramipril    1 tgl.        20    20  30.03.2026       gelb\n"
                "Kein gültiges Speicherdatum, die Vorräte wurden nicht angepasst\n",
         1},
        {"saving date in the future",
         Kopf + "Ramipril    1 tgl.        39    39  18.04.2026       grün\n"
                "Speicherdatum 12.03.2026, 1 Tag vergangen\n",
         0},
        {"name in Windows-1252",
         Kopf + "Süßholz     1 tgl.         5     5  15.03.2026       rot\n"
                "Lakritz     1 tgl.        40    40  19.04.2026       grün\n"
                "Speicherdatum 10.03.2026, 0 Tage vergangen\n",
         2},
        {"a stock beyond the calendar",
         "Medikament  Einnahme     Vorrat        Tage  aufgebraucht am  Ampel\n"
         "Viel        ¼ tgl.    600000000  2400000000  nach 9999        grün\n"
         "Wenig       1 tgl.            3           3  13.03.2026       rot\n"
         "Speicherdatum 10.03.2026, 0 Tage vergangen\n",
         2},
        // Nothing to head.
        {"no rows", "Speicherdatum 10.03.2026, 0 Tage vergangen\n", 0},
        {"empty file", "Kein gültiges Speicherdatum, die Vorräte wurden nicht angepasst\n", 0},
    };
    // A file added to the shared table must get its expected report here.
    ASSERT_EQ(std::size(faelle), std::size(Datenfaelle));
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.datei);
        const std::string pfad = DateiAnlegen(Fall(fall.datei).inhalt);
        // Taken after the data file is written, so that a difference can only come from the run
        // itself.
        const auto vorher = Bestand(m_ordner.Pfad());

        // The default path differs from the file given, so the report has to come from --datei and
        // has to end with the line that names the file.
        const Lauf lauf = Starten({"--datei", pfad}, "/nicht/benutzt/Kapsolin.ini");
        EXPECT_EQ(lauf.aus, fall.ausgabe + "Datei: " + pfad + "\n");
        EXPECT_EQ(lauf.fehler, "");
        EXPECT_EQ(lauf.status, fall.status);
        EXPECT_EQ(Bestand(m_ordner.Pfad()), vorher);
    }
}

// A tab would jump to the next tab stop, and ESC with [2J clears a terminal. Each control becomes
// one '?', so the counted width is the shown one: "A?B?[2J" has 7 characters and gets 3 spaces to
// fill the 10 of the heading, then the 2 between columns.
TEST_F(Ausgabe, controlCharactersInANameCannotMoveTheColumns) {
    const std::string pfad = DateiAnlegen(
        Datei({"LetztesDatum=10.03.2026", "Medikament1=A\tB\x1B[2J", "Einnahme1=1 tgl.",
               "Vorrat1=40", "Medikament2=Lang genug", "Einnahme2=1 tgl.", "Vorrat2=50"}));
    // The default is the same file, therefore no line "Datei:" follows in the expected text.
    const Lauf lauf = Starten({"--datei=" + pfad}, pfad);
    EXPECT_EQ(lauf.aus, Kopf + "A?B?[2J     1 tgl.        40    40  19.04.2026       grün\n"
                               "Lang genug  1 tgl.        50    50  29.04.2026       grün\n"
                               "Speicherdatum 10.03.2026, 0 Tage vergangen\n");
    EXPECT_EQ(lauf.status, 0);
}

// The C1 controls, U+0080 to U+009F, act on a terminal too (C2 9B is a CSI): each becomes one '?',
// written in UTF-8 or met as a Windows-1252 byte that stands for one. Their neighbours stay. The
// name is shown padded to the heading's width.
TEST_F(Ausgabe, c1ControlsInANameDoNotReachTheTerminal) {
    // Some literals are split because a hex escape takes in every hex digit after it: \x9B
    // followed by 2 would be read as one number. In the third name, C2 A0 lies just above the
    // controls, and C3 9B is Û although it ends in the same byte as the CSI, so the replacement
    // has to look at characters and not at single bytes.
    const struct {
        std::string name;
        std::string gezeigt;
    } faelle[] = {
        {"A\xC2\x9B"
         "2JB",
         "A?2JB     "},
        {"A\xC2\x80\xC2\x85\xC2\x9F"
         "B",
         "A???B     "},
        {"\xC2\xA0\xC2\xBD\xC3\x9B", "\xC2\xA0\xC2\xBD\xC3\x9B       "},
        // Not UTF-8: read as Windows-1252, where 0x81 and 0x9D stand for C1 controls.
        {"A\x81"
         "B\x9D\xE4",
         "A?B?\xC3\xA4     "},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.gezeigt);
        const std::string pfad =
            DateiAnlegen(Datei({"LetztesDatum=10.03.2026", "Medikament1=" + fall.name,
                                "Einnahme1=1 tgl.", "Vorrat1=40"}));
        const Lauf lauf = Starten({"--datei=" + pfad}, pfad);
        EXPECT_EQ(lauf.aus, Kopf + fall.gezeigt +
                                "  1 tgl.        40    40  19.04.2026       grün\n"
                                "Speicherdatum 10.03.2026, 0 Tage vergangen\n");
        EXPECT_EQ(lauf.status, 0);
    }
}

TEST_F(Ausgabe, withoutDateiReadsTheDefaultFile) {
    const std::string pfad = DateiAnlegen(Fall("stock used up").inhalt);
    const Lauf lauf = Starten({}, pfad);
    EXPECT_EQ(lauf.status, 2);
    // The beginning is enough here, as the table of reports above compares this file's output in
    // full. The row "Leer" shows that the default file was really read.
    EXPECT_TRUE(lauf.aus.starts_with(Kopf + "Leer ")) << lauf.aus;
}

// A name longer than the name column runs on on its own line; the others keep a narrow table.
TEST_F(Ausgabe, aVeryLongNameDoesNotWidenTheOtherLines) {
    // 40 is the widest the name column gets: "Medikament" is filled up with 30 spaces, "Kurz" with
    // 36. A name of 40 fits without padding. One of 41 is neither cut nor padded, so its own
    // figures move right by one while the other lines stay.
    const std::string vierzig(40, 'V');
    // If the column followed the longest name, this one would add about 40,000 spaces to the
    // heading and to the row "Kurz".
    const std::string lang = "Metoprololsuccinat " + std::string(40000, 'x');
    // The headings over a name column of 40.
    const std::string kopf =
        "Medikament" + std::string(30, ' ') + "  Einnahme  Vorrat  Tage  aufgebraucht am  Ampel\n";
    const std::string vierzigZeile = "  1 tgl.        40    40  19.04.2026       grün\n";
    const std::string kurz =
        "Kurz" + std::string(36, ' ') + "  1 tgl.         5     5  15.03.2026       rot\n";
    // Built in a loop because std::string(40, c) repeats a single byte, and ä takes two in UTF-8.
    std::string vierzigUmlaute;
    for (int i = 0; i < 40; ++i) {
        vierzigUmlaute += "ä";
    }
    const struct {
        const char* fall;
        std::string name;
    } faelle[] = {
        {"exactly 40", vierzig},
        {"41", vierzig + "W"},
        {"40,000 and more", lang},
        // Characters, not bytes: 40 umlauts are 80 bytes and still fill the column exactly.
        {"40 umlauts", vierzigUmlaute},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.fall);
        const std::string pfad = DateiAnlegen(
            Datei({"LetztesDatum=10.03.2026", "Medikament1=" + fall.name, "Einnahme1=1 tgl.",
                   "Vorrat1=40", "Medikament2=Kurz", "Einnahme2=1 tgl.", "Vorrat2=5"}));
        const Lauf lauf = Starten({"--datei", pfad}, pfad);
        EXPECT_EQ(lauf.aus, kopf + fall.name + vierzigZeile + kurz +
                                "Speicherdatum 10.03.2026, 0 Tage vergangen\n");
    }
}

// The report names the file it read where --datei gives another than the default, in any spelling.
TEST_F(Ausgabe, namesTheFileItReadWhenItIsNotTheDefault) {
    const std::string pfad = DateiAnlegen(Fall("all green").inhalt);
    // The folder has to exist, or the system could not resolve "unter/.." in the path below.
    fs::create_directory(m_ordner.Pfad() / "unter");
    // The operator / keeps the ".." as it stands, which gives a second spelling of the same file.
    // Comparing the two paths as text would take them for different files.
    const std::string anders = Utf8(m_ordner.Pfad() / "unter" / ".." / "Kapsolin.ini");
    const std::string bericht = Kopf + "Eins        1 tgl.        31    31  10.04.2026       grün\n"
                                       "Zwei        ½ tgl.        16    32  11.04.2026       grün\n"
                                       "Speicherdatum 10.03.2026, 0 Tage vergangen\n";
    // Where the file is not the default, its path is printed as it was typed, with the ".." still
    // in it. In the third case the spelling differs from the default but the file is the same, so
    // the line is left out.
    const struct {
        std::vector<std::string> argumente;
        std::string standard;
        std::string ausgabe;
    } faelle[] = {
        {{"--datei", pfad}, "/nicht/da/Kapsolin.ini", bericht + "Datei: " + pfad + "\n"},
        {{"--datei=" + anders}, "/nicht/da/Kapsolin.ini", bericht + "Datei: " + anders + "\n"},
        {{"--datei", anders}, pfad, bericht},
        {{"--datei", pfad}, pfad, bericht},
        {{}, pfad, bericht},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(testing::PrintToString(fall.argumente) + " " + fall.standard);
        const Lauf lauf = Starten(fall.argumente, fall.standard);
        EXPECT_EQ(lauf.aus, fall.ausgabe);
        EXPECT_EQ(lauf.status, 0);
    }
}

TEST_F(Ausgabe, unreadableFileGivesStatus3AndTheReasonInGerman) {
    const struct {
        const char* fall;
        // A function, because the folder that the path lies in is only created in the loop.
        std::function<std::string(const TestOrdner&)> anlegen; // the path to read
        std::string grund;
    } faelle[] = {
        {"missing", [](const TestOrdner& o) { return o.Datei("Kapsolin.ini"); },
         "Kapsolin.ini nicht gefunden"},
        {"a folder in its place",
         [](const TestOrdner& o) {
             fs::create_directory(o.Pfad() / "Kapsolin.ini");
             return o.Datei("Kapsolin.ini");
         },
         "Kapsolin.ini konnte nicht gelesen werden: Kapsolin.ini ist ein Ordner"},
        {"a path through a file",
         [](const TestOrdner& o) {
             // A file stands where the path needs a folder. The system reports this differently
             // from a missing file, and the message has to keep the two apart.
             DateiSchreiben(o.Pfad() / "hostname", "rechner\n");
             return o.Datei("hostname/Kapsolin.ini");
         },
         "Kapsolin.ini konnte nicht gelesen werden: Ein Teil des Pfades ist kein Ordner"},
        {"just over 1 MiB",
         [](const TestOrdner& o) {
             // (1 << 20) + 1 is 1,048,577 bytes, the smallest size above 1 MiB.
             DateiSchreiben(o.Pfad() / "Kapsolin.ini", std::string((1 << 20) + 1, '\n'));
             return o.Datei("Kapsolin.ini");
         },
         "Kapsolin.ini konnte nicht gelesen werden: Kapsolin.ini ist zu groß für eine "
         "Kapsolin-Datei"},
        {"sparse 2 GiB",
         [](const TestOrdner& o) {
             DateiSchreiben(o.Pfad() / "Kapsolin.ini", Fall("typical day").inhalt);
             // Enlarges the file without writing data, so where the file system supports sparse
             // files it takes up hardly any disk space. Its beginning is still a readable data
             // file, so the size has to be the reason for refusing it. The shift is done in
             // std::uintmax_t because 2 << 30 is 2,147,483,648, one more than a 32-bit int can
             // hold.
             fs::resize_file(o.Pfad() / "Kapsolin.ini", std::uintmax_t{2} << 30);
             return o.Datei("Kapsolin.ini");
         },
         "Kapsolin.ini konnte nicht gelesen werden: Kapsolin.ini ist zu groß für eine "
         "Kapsolin-Datei"},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.fall);
        // Each case gets a folder of its own instead of m_ordner, since under the same name one
        // case needs a file, another a folder and another nothing at all.
        TestOrdner ordner;
        const std::string pfad = fall.anlegen(ordner);
        const auto vorher = Bestand(ordner.Pfad());
        // The same path is given once as an option and once as the default: both have to end in
        // the same message and status.
        for (const std::vector<std::string>& argumente :
             {std::vector<std::string>{"--datei", pfad}, std::vector<std::string>{}}) {
            const Lauf lauf = Starten(argumente, pfad);
            EXPECT_EQ(lauf.status, 3);
            EXPECT_EQ(lauf.aus, "");
            EXPECT_EQ(lauf.fehler, "kapsolin-pruefen: " + fall.grund + " (" + pfad + ")\n");
        }
        EXPECT_EQ(Bestand(ordner.Pfad()), vorher);
    }
}

TEST(Aufruf, helpVersionAndWrongCalls) {
    const std::string aufruf =
        "Aufruf: kapsolin-pruefen [--benachrichtigen | --pdf DATEI] [--datei PFAD]\n";
    // Begins with the line break that ends the reason, so each expected error text is the reason
    // followed by this.
    const std::string falsch = "\n" + aufruf + "Mehr dazu: kapsolin-pruefen --help\n";
    const struct {
        std::vector<std::string> argumente;
        int status;
        // ausAnfang is only the start of the output, because the help goes on after it; fehler is
        // compared in full.
        std::string ausAnfang, fehler;
    } faelle[] = {
        {{"--help"}, 0, aufruf + "\nZeigt für jedes Medikament", ""},
        {{"-h"}, 0, aufruf + "\nZeigt für jedes Medikament", ""},
        {{"--version"}, 0, "kapsolin-pruefen " KAPSOLIN_VERSION "\n", ""},
        {{"--verbose"}, 64, "", "kapsolin-pruefen: unbekannte Option „--verbose“" + falsch},
        {{"-v"}, 64, "", "kapsolin-pruefen: unbekannte Option „-v“" + falsch},
        {{"Kapsolin.ini"},
         64,
         "",
         "kapsolin-pruefen: unerwartetes Argument „Kapsolin.ini“" + falsch},
        {{"--datei"}, 64, "", "kapsolin-pruefen: --datei braucht einen Pfad" + falsch},
        {{"--datei="}, 64, "", "kapsolin-pruefen: --datei braucht einen Pfad" + falsch},
        {{"--pdf"}, 64, "", "kapsolin-pruefen: --pdf braucht einen Dateinamen" + falsch},
        {{"--pdf="}, 64, "", "kapsolin-pruefen: --pdf braucht einen Dateinamen" + falsch},
        {{"--pdf", ""}, 64, "", "kapsolin-pruefen: --pdf braucht einen Dateinamen" + falsch},
        {{"--pdf=a.pdf", "--benachrichtigen"},
         64,
         "",
         "kapsolin-pruefen: --pdf und --benachrichtigen schließen einander aus" + falsch},
        // An option that only begins like one that takes a value is none.
        {{"--dateien", "x"}, 64, "", "kapsolin-pruefen: unbekannte Option „--dateien“" + falsch},
        {{"--pdfx", "y"}, 64, "", "kapsolin-pruefen: unbekannte Option „--pdfx“" + falsch},
        {{"--dateix=a.ini"},
         64,
         "",
         "kapsolin-pruefen: unbekannte Option „--dateix=a.ini“" + falsch},
        // A wrong option wins over help, and nothing is read.
        {{"--help", "--bogus"}, 64, "", "kapsolin-pruefen: unbekannte Option „--bogus“" + falsch},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(testing::PrintToString(fall.argumente));
        const Lauf lauf = Starten(fall.argumente, "/nicht/da/Kapsolin.ini");
        EXPECT_EQ(lauf.status, fall.status);
        EXPECT_TRUE(lauf.aus.starts_with(fall.ausAnfang)) << lauf.aus;
        // Every text starts with an empty string, so the check above would let any output pass
        // where none is expected. This one demands that there is output exactly where the table
        // has some.
        EXPECT_EQ(lauf.aus.empty(), fall.ausAnfang.empty());
        EXPECT_EQ(lauf.fehler, fall.fehler);
    }
}

// The help names the days at which the light the report prints changes colour.
TEST(Aufruf, helpNamesTheLimitsOfTheLightTheStockUpdateGives) {
    const Lauf lauf = Starten({"--help"}, "/nicht/da/Kapsolin.ini");
    // Holds positions within lauf.aus and not copies, so lauf has to stay alive and unchanged
    // until both numbers are read.
    std::smatch grenzen;
    // Ends the test if the sentence is not found: the groups would be empty, and std::stoi throws
    // on an empty text.
    ASSERT_TRUE(std::regex_search(
        lauf.aus, grenzen, std::regex("rot: ([0-9]+) Tage oder weniger, gelb: bis ([0-9]+) Tage")))
        << lauf.aus;
    // At one a day the stock passed in is also the number of days it lasts, so a limit from the
    // help can be used directly as a stock.
    const auto licht = [](const std::string& tage) {
        return kapsolin::VorratAnpassen({"A", "1 tgl.", tage}, 0, PruefHeute).Farbe;
    };
    const std::int32_t rot = std::stoi(grenzen[1]), gelb = std::stoi(grenzen[2]);
    // Each limit is tried on the day itself and on the day after, so a help text that is off by
    // one day fails. In the reports above, 7 days are red and 8 yellow, 30 are yellow and 31
    // green.
    EXPECT_EQ(licht(std::to_string(rot)), kapsolin::Ampelfarbe::clRed);
    EXPECT_EQ(licht(std::to_string(rot + 1)), kapsolin::Ampelfarbe::clYellow);
    EXPECT_EQ(licht(std::to_string(gelb)), kapsolin::Ampelfarbe::clYellow);
    EXPECT_EQ(licht(std::to_string(gelb + 1)), kapsolin::Ampelfarbe::clGreen);
}

// The built program finds the data file where the window does: beside itself in the portable
// form, in the user's configuration folder in a build for installation.
TEST(Programm, withoutDateiReadsTheWindowsDataFile) {
    TestOrdner ordner;
    const fs::path programm = ordner.Pfad() / "programm" / "kapsolin-pruefen";
    fs::create_directories(programm.parent_path());
    // The portable form looks beside itself for its data, so a copy runs from the temporary folder
    // and the data file need not be placed in the build folder.
    fs::copy_file(PRUEFEN_PROGRAMM, programm);
#ifdef KAPSOLIN_DATEN_IM_KONFIGURATIONSORDNER
    // The command below sets XDG_CONFIG_HOME to "konfiguration", so the program's configuration
    // folder lies within the test folder and not in that of the user who runs the tests.
    const fs::path datenordner = ordner.Pfad() / "konfiguration" / "Kapsolin";
    fs::create_directories(datenordner);
#else
    // parent_path returns a new path; bound to a const reference it lives until the end of the
    // test.
    const fs::path& datenordner = programm.parent_path();
#endif
    // A row that is red on any day, since the program runs on the real clock.
    DateiSchreiben(
        datenordner / "Kapsolin.ini",
        Datei({"LetztesDatum=01.01.2026", "Medikament1=Leer", "Einnahme1=1 tgl.", "Vorrat1=0"}));
    // Started from another folder, so the current directory cannot stand in for the right one.
    const std::string befehl = "cd / && XDG_CONFIG_HOME='" + Utf8(ordner.Pfad() / "konfiguration") +
                               "' '" + Utf8(programm) + "' 2>&1";
    // The command sends the error text into the same pipe, so a failed check below also shows why
    // the program gave up.
    FILE* rohr = popen(befehl.c_str(), "r");
    ASSERT_NE(rohr, nullptr);
    std::string ausgabe;
    char puffer[256];
    // Read to the end before closing: a program that still writes into a closed pipe is met by
    // SIGPIPE, and its status would no longer be its own.
    while (std::fgets(puffer, sizeof puffer, rohr) != nullptr) {
        ausgabe += puffer;
    }
    // pclose returns a wait status and not the exit code: on Linux an exit with 2 arrives as 512.
    // WEXITSTATUS takes the code out of it and only has a meaning if WIFEXITED is true.
    const int status = pclose(rohr);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 2) << ausgabe;
    // On the real clock the figures and the date depend on the day of the run, so the comparison
    // stops before the stock.
    EXPECT_TRUE(ausgabe.starts_with(Kopf + "Leer        1 tgl.")) << ausgabe;
}
