// The supply list as a PDF, written by the built companion and read back with pdftotext.

#include "Datenfaelle.h"
#include "Datum.h"
#include "TestHilfen.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace kapsolin;
using namespace kapsolin::test;

namespace {

// status is the shell's exit code, or -1 when the command could not be started or did not exit
// normally; ausgabe is what was captured of its output.
struct Lauf {
    int status;
    std::string ausgabe;
};

// Hands the line to the shell. The added 2>&1 lands behind the last command of the line, so for a
// plain call error messages come back mixed with the normal output, and the tests can check them.
Lauf Ausfuehren(const std::string& befehl) {
    FILE* rohr = popen((befehl + " 2>&1").c_str(), "r");
    if (rohr == nullptr) {
        ADD_FAILURE() << "popen failed: " << befehl;
        return {-1, {}};
    }
    std::string ausgabe;
    char puffer[512];
    while (std::fgets(puffer, sizeof puffer, rohr) != nullptr) {
        ausgabe += puffer;
    }
    const int status = pclose(rohr);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ausgabe};
}

// For the shell: blanks and special characters inside single quotes stay as they are. The text
// itself must hold no single quote, which would end the quoting.
std::string Zitiert(const std::string& text) {
    return "'" + text + "'";
}

// The program starts in /, so both paths have to be absolute; a relative one would be looked up
// from there and not from the test folder.
Lauf PdfSchreiben(const std::string& datei, const std::string& pdf) {
    return Ausfuehren(std::string("cd / && ") + PRUEFEN_PROGRAMM + " --datei " + Zitiert(datei) +
                      " --pdf " + Zitiert(pdf));
}

// The PDF's text in the order it was set, every run of white space one blank.
std::string Text(const std::string& pdf) {
    // -raw keeps the order of the PDF's content stream, and the final - sends the text to standard
    // output, where Ausfuehren picks it up.
    const Lauf lauf = Ausfuehren(std::string(PDFTOTEXT_PROGRAMM) + " -raw " + Zitiert(pdf) + " -");
    EXPECT_EQ(lauf.status, 0) << lauf.ausgabe;
    std::string text;
    for (const char zeichen : lauf.ausgabe) {
        const bool leer = zeichen == ' ' || zeichen == '\n' || zeichen == '\f' || zeichen == '\t';
        if (!leer) {
            // White space at the very start gives no blank. The form feed with which pdftotext
            // ends a page does give one, so the text of a whole PDF ends in a blank.
            text += zeichen;
        } else if (!text.empty() && text.back() != ' ') {
            text += ' ';
        }
    }
    return text;
}

// Without any white space: a name wrapped anywhere inside its column reads as one word again.
std::string Dicht(const std::string& text) {
    // Blanks are the only white space left to remove, since Text has already turned line breaks,
    // tabs and form feeds into them. Expected strings pass through here as well, so both sides are
    // compared alike.
    std::string dicht;
    for (const char zeichen : text) {
        if (zeichen != ' ') {
            dicht += zeichen;
        }
    }
    return dicht;
}

// A saving date `tage` days before the real today: the program runs on the real clock.
std::string VorTagen(Datumswert heute, std::int32_t tage) {
    return DatumText(TageAddieren(heute, -tage));
}

std::string Zeile(int nr, const std::string& name, const std::string& dosis,
                  const std::string& vorrat) {
    const std::string i = std::to_string(nr);
    return "Medikament" + i + "=" + name + "\r\nEinnahme" + i + "=" + dosis + "\r\nVorrat" + i +
           "=" + vorrat;
}

} // namespace

TEST(Seite, holdsTheRowsInWindowOrderTheirWordsAndTheTabletsMissingForThirtyDays) {
    const Datumswert heute = JetztLokal();
    const auto am = [heute](std::int32_t tage) { return DatumText(TageAddieren(heute, tage)); };
    // Joins numbered pieces without a blank, Langname0, Langname9, Langname18 and so on, where the
    // number is the length so far, and cuts the result to exactly 200 characters.
    const std::string name200 = [] {
        std::string name;
        while (name.size() < 200) {
            name += "Langname" + std::to_string(name.size());
        }
        return name.substr(0, 200);
    }();
    const char* const zehn[] = {"Alpha", "Bravo", "Charlie", "Delta", "Echo",
                                "Fox",   "Golf",  "Hotel",   "India", "Juliett"};
    std::string zehnZeilen = "LetztesDatum=" + VorTagen(heute, 0);
    std::vector<std::string> zehnErwartet;
    std::vector<std::string> zehnFehlend;
    for (int i = 1; i <= kapsolin::AnzahlZeilen; ++i) {
        // 5, 10, ... 50 days at one tablet a day: red up to 7, yellow up to 30, then green.
        const int tage = 5 * i;
        // Row 1 lasts 5 days and is red, rows 2 to 6 last 10 to 30 and are yellow, rows 7 to 10
        // last 35 to 50 and are green.
        const char* licht = tage <= 7    ? "rot, nachbestellen"
                            : tage <= 30 ? "gelb, nachbestellen"
                                         : "grün";
        const std::string name = zehn[i - 1];
        zehnZeilen += "\r\n" + Zeile(i, name, "1 tgl.", std::to_string(tage));
        // At one tablet a day, saved today, stock and days are the same number, hence it appears
        // twice before the date.
        zehnErwartet.push_back(name + " 1 tgl. " + std::to_string(tage) + " " +
                               std::to_string(tage) + " " + am(tage) + " " + licht);
        if (tage <= 30) {
            // A shortfall is counted up to 31 days: row 1 with 5 days lacks 26 tablets, row 6 with
            // 30 days lacks one and takes the singular. Golf, at 35 days, is the first without
            // such a line.
            zehnFehlend.push_back(tage == 30 ? name + ": 1 Tablette fehlt für 31 Tage"
                                             : name + ": " + std::to_string(31 - tage) +
                                                   " Tabletten fehlen für 31 Tage");
        }
    }

    // The figures in "one row per light", five days after saving: Rotling 20 - 2 * 5 = 10 tablets,
    // 5 days, and 2 * 31 - 10 = 52 missing. Gelbling 7 - 1.25 = 5.75, shown as 6, lasts 23 days
    // and lacks 7.75 - 5.75 = 2. Grünling 40 - 2.5 = 37.5, shown as 38, lasts 75 days. A broken
    // tablet is shown as a whole one, while days and shortfall use the exact amount: Halbe shows
    // 10 but lasts 19 days on 9.5 tablets.
    const struct {
        const char* name;
        std::string inhalt;
        int status;
        std::vector<std::string> zeilen;  // in this order
        std::vector<std::string> fehlend; // in this order
        std::vector<std::string> nicht;
    } faelle[] = {
        {"no rows",
         "LetztesDatum=" + VorTagen(heute, 0) + "\r\nEinnahme1=1 tgl.\r\nVorrat1=5\r\n",
         0,
         {"Keine Medikamente eingetragen."},
         {},
         {"Ampel", "nachbestellen", "fehlen"}},
        // Five days ago: a quarter tablet a day has one piece of a broken tablet taken.
        {"one row per light",
         "LetztesDatum=" + VorTagen(heute, 5) + "\r\n" + Zeile(1, "Rotling", "2 tgl.", "20") +
             "\r\n" + Zeile(2, "Gelbling", Viertel, "7") + "\r\n" +
             Zeile(3, "Grünling", Halb, "40") + "\r\n",
         2,
         {"Rotling 2 tgl. 10 5 " + am(5) + " rot, nachbestellen",
          "Gelbling ¼ tgl. 6 23 " + am(23) + " gelb, nachbestellen",
          "Grünling ½ tgl. 38 75 " + am(75) + " grün"},
         {"Ampel: rot bis 7 Tage, gelb bis 30 Tage, grün ab 31 Tagen. Für jede rote und gelbe "
          "Zeile steht hier, was fehlt, damit der Vorrat 31 Tage reicht.",
          "Rotling: 52 Tabletten fehlen für 31 Tage", "Gelbling: 2 Tabletten fehlen für 31 Tage"},
         {"Grünling:"}},
        {"ten rows", zehnZeilen + "\r\n", 2, zehnErwartet, zehnFehlend, {"Golf:", "Juliett:"}},
        {"a name of 200 characters",
         "LetztesDatum=" + VorTagen(heute, 0) + "\r\n" + Zeile(1, name200, "3 tgl.", "9") + "\r\n" +
             Zeile(2, "Danach", "1 tgl.", "100") + "\r\n",
         2,
         {name200 + " 3 tgl. 9 3 " + am(3) + " rot, nachbestellen",
          "Danach 1 tgl. 100 100 " + am(100) + " grün"},
         {name200 + ": 84 Tabletten fehlen für 31 Tage"},
         {}},
        // A broken half tablet and a shortfall of exactly one, the day after saving.
        {"a broken tablet and one tablet missing",
         "LetztesDatum=" + VorTagen(heute, 1) + "\r\n" + Zeile(1, "Halbe", Halb, "10") + "\r\n" +
             Zeile(2, "Eine", "1 tgl.", "31") + "\r\n",
         1,
         {"Halbe ½ tgl. 10 19 " + am(19) + " gelb, nachbestellen",
          "Eine 1 tgl. 30 30 " + am(30) + " gelb, nachbestellen"},
         {"Halbe: 6 Tabletten fehlen für 31 Tage", "Eine: 1 Tablette fehlt für 31 Tage"},
         {}},
        {"a saving date that is no date",
         "LetztesDatum=kaputt\r\n" + Zeile(1, "Ramipril", "1 tgl.", "20") + "\r\n",
         1,
         {"Speicherdatum: kaputt Kein gültiges Speicherdatum: die Vorräte wurden nicht angepasst",
          "Ramipril 1 tgl. 20 20 " + am(20) + " gelb, nachbestellen"},
         {"Ramipril: 11 Tabletten fehlen für 31 Tage"},
         {}},
        {"a name in Windows-1252",
         "LetztesDatum=" + VorTagen(heute, 0) + "\r\n" + Zeile(1, "S\xFC\xDFholz", "1 tgl.", "10") +
             "\r\n",
         1,
         {"Süßholz 1 tgl. 10 10 " + am(10) + " gelb, nachbestellen"},
         {"Süßholz: 21 Tabletten fehlen für 31 Tage"},
         {}},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        TestOrdner ordner;
        const std::string datei = ordner.Datei("Kapsolin.ini");
        const std::string pdf = ordner.Datei("Vorrat.pdf");
        DateiSchreiben(datei, fall.inhalt);

        const Lauf lauf = PdfSchreiben(datei, pdf);
        // The exit code follows the worst light in the list: 2 with a red row, 1 with yellow as
        // the worst, 0 for the list without rows.
        EXPECT_EQ(lauf.status, fall.status) << lauf.ausgabe;
        // Printing the list must leave the data file byte for byte as it was, even where the shown
        // stock has been reduced since saving.
        EXPECT_EQ(DateiLesen(datei), fall.inhalt);
        const std::string text = Text(pdf);
        EXPECT_TRUE(
            text.starts_with("Medikamentenvorrat Heutiges Datum: " + am(0) + " Speicherdatum: "))
            << text;
        EXPECT_EQ(text.find("nicht gespeicherte"), std::string::npos) << text;

        // Rows, then the missing tablets, each in the window's order.
        const std::string dicht = Dicht(text);
        std::size_t ab = 0;
        for (const std::vector<std::string>* teil : {&fall.zeilen, &fall.fehlend}) {
            for (const std::string& erwartet : *teil) {
                // The search goes on from the last hit, so a row that appears too early is not
                // found. After a miss ab stays where it was, and the remaining entries are still
                // checked.
                const std::size_t stelle = dicht.find(Dicht(erwartet), ab);
                EXPECT_NE(stelle, std::string::npos)
                    << "\"" << erwartet << "\" after " << ab << " in\n"
                    << text;
                if (stelle != std::string::npos) {
                    ab = stelle + 1;
                }
            }
        }
        for (const std::string& fehlt : fall.nicht) {
            EXPECT_EQ(text.find(fehlt), std::string::npos) << fehlt << " in\n" << text;
        }
        // Even ten rows or a name of 200 characters must fit on one page. The blank at the end is
        // the one Text leaves for the final form feed.
        EXPECT_TRUE(text.ends_with("Seite 1 von 1 ")) << text;
    }
}

TEST(Seite, writesNothingWhereItMustNot_andSaysWhy) {
    TestOrdner ordner;
    const std::string datei = ordner.Datei("Kapsolin.ini");
    const std::string inhalt =
        Datei({"LetztesDatum=01.01.2026", "Medikament1=Leer", "Einnahme1=1 tgl.", "Vorrat1=0"});
    DateiSchreiben(datei, inhalt);
    fs::create_symlink(datei, ordner.Pfad() / "Verweis.pdf");

    // 64 and 73 are the usual sysexits codes for wrong usage and for an output file that cannot be
    // created; 3 is the program's answer to a missing data file. A target that belongs to the data
    // file counts as wrong usage, even before that file exists: neu/Neu.ini and neu/../neu/Neu.ini
    // are the same path in two spellings.
    const struct {
        const char* name;
        std::string pdf;
        std::string datei;
        int status;
        std::string meldung;
    } faelle[] = {
        {"the data file itself", datei, datei, 64, "--pdf nennt die Datendatei"},
        {"the data file through a link", ordner.Datei("Verweis.pdf"), datei, 64,
         "--pdf nennt die Datendatei"},
        {"a folder that does not exist", ordner.Datei("fehlt/Vorrat.pdf"), datei, 73,
         "Die Vorratsliste konnte nicht geschrieben werden"},
        {"no data file", ordner.Datei("Vorrat.pdf"), ordner.Datei("fehlt.ini"), 3,
         "Kapsolin.ini nicht gefunden"},
        {"a data file that does not exist yet", ordner.Datei("neu/Neu.ini"),
         ordner.Datei("neu/../neu/Neu.ini"), 64, "--pdf nennt die Datendatei"},
        {"its lock", ordner.Datei("Kapsolin.ini.lock"), datei, 64,
         "--pdf nennt die Sperrdatei der Datendatei, sie wird nie geschrieben"},
        {"its lock through a link", ordner.Datei("Sperre.pdf"), datei, 64,
         "--pdf nennt die Sperrdatei der Datendatei"},
        {"a save's temporary file", ordner.Datei("Kapsolin.ini.wird-gespeichert-Ab12Cd"), datei, 64,
         "--pdf nennt eine Zwischendatei beim Speichern der Datendatei"},
    };
    // The table above holds only path strings; the folder, lock and link it mentions have to exist
    // before the listing is taken and the first run starts.
    fs::create_directory(ordner.Pfad() / "neu");
    DateiSchreiben(ordner.Pfad() / "Kapsolin.ini.lock", "4711\nkapsolin-pruefen\nrechner\n");
    fs::create_symlink(ordner.Pfad() / "Kapsolin.ini.lock", ordner.Pfad() / "Sperre.pdf");
    const auto vorher = Bestand(ordner.Pfad());
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        const Lauf lauf = PdfSchreiben(fall.datei, fall.pdf);
        EXPECT_EQ(lauf.status, fall.status) << lauf.ausgabe;
        EXPECT_NE(lauf.ausgabe.find(fall.meldung), std::string::npos) << lauf.ausgabe;
        EXPECT_EQ(DateiLesen(datei), inhalt);
        EXPECT_EQ(Bestand(ordner.Pfad()), vorher);
    }
}

namespace {

bool GeraetAnlegen(const fs::path& pfad, unsigned nebennummer) {
    return ::mknod(pfad.c_str(), S_IFCHR | 0666, makedev(1, nebennummer)) == 0 &&
           ::chmod(pfad.c_str(), 0666) == 0;
}

} // namespace

// Devices, a pipe and a folder stay as they were: status 73 and the reason in German, nothing
// beside them. The devices are made in the test folder, as /dev has them, so a wrong replace
// cannot hit the machine's own; a pipe is never opened, so the run cannot hang on it.
TEST(Seite, aTargetThatIsNoRegularFileIsRefusedAndLeftAsItWas) {
    TestOrdner ordner;
    const std::string datei = ordner.Datei("Kapsolin.ini");
    DateiSchreiben(datei, Datei({"LetztesDatum=01.01.2026", "Medikament1=Leer", "Einnahme1=1 tgl.",
                                 "Vorrat1=0"}));
    const fs::path o = ordner.Pfad();
    ASSERT_EQ(::mkfifo((o / "Pipe.pdf").c_str(), 0666), 0);
    fs::create_directory(o / "Ordner.pdf");
    std::vector<std::pair<std::string, std::string>> faelle = {
        {"Pipe.pdf", "keine gewöhnliche Datei"}, {"Ordner.pdf", "Das Ziel ist ein Ordner"}};
    for (const auto& [name, nummer] : {std::pair{"null", 3u}, {"zero", 5u}, {"full", 7u}}) {
        if (GeraetAnlegen(o / name, nummer)) {
            faelle.emplace_back(name, "keine gewöhnliche Datei");
        }
    }
    const auto vorher = Bestand(o);
    for (const auto& [name, meldung] : faelle) {
        SCOPED_TRACE(name);
        // Should the program block on a target after all, timeout ends it after 120 seconds with
        // status 124, and the test fails instead of hanging.
        const Lauf lauf =
            Ausfuehren(std::string("cd / && timeout 120 ") + PRUEFEN_PROGRAMM + " --datei " +
                       Zitiert(datei) + " --pdf " + Zitiert(ordner.Datei(name)));
        EXPECT_EQ(lauf.status, 73) << lauf.ausgabe;
        // Position 0 means the reason is the very first output, with no other message before it.
        EXPECT_EQ(lauf.ausgabe.find("kapsolin-pruefen: Die Vorratsliste konnte nicht geschrieben "
                                    "werden: "),
                  0u)
            << lauf.ausgabe;
        EXPECT_NE(lauf.ausgabe.find(meldung), std::string::npos) << lauf.ausgabe;
        EXPECT_EQ(Bestand(o), vorher);
    }
    struct stat info {};
    ASSERT_EQ(::stat((o / "Pipe.pdf").c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

// Another user's link in a sticky folder that anyone may write (as /tmp) is not followed, whatever
// file of the user's it leads to: status 73 and the reason, the file untouched.
TEST(Seite, anotherUsersLinkInASharedFolderIsNotFollowed) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs a link of another user";
    }
    TestOrdner ordner;
    const std::string datei = ordner.Datei("Kapsolin.ini");
    DateiSchreiben(datei, Datei({"LetztesDatum=01.01.2026", "Medikament1=Leer", "Einnahme1=1 tgl.",
                                 "Vorrat1=0"}));
    const fs::path o = ordner.Pfad();
    fs::create_directory(o / "geteilt");
    fs::permissions(o / "geteilt", fs::perms::all | fs::perms::sticky_bit);
    DateiSchreiben(o / "geheim.txt", "nur f\xC3\xBCr mich");
    fs::permissions(o / "geheim.txt", fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink(o / "geheim.txt", o / "geteilt" / "Vorrat.pdf");
    // lchown hands over the link and not geheim.txt behind it. The folder stays with root, who
    // also runs the program, so the link belongs neither to the folder's owner nor to the user.
    ASSERT_EQ(::lchown((o / "geteilt" / "Vorrat.pdf").c_str(), 65534, 65534), 0);
    const std::size_t vorher = Bestand(o).size();

    const Lauf lauf = PdfSchreiben(datei, Utf8(o / "geteilt" / "Vorrat.pdf"));

    EXPECT_EQ(lauf.status, 73) << lauf.ausgabe;
    EXPECT_NE(lauf.ausgabe.find("Das Ziel ist eine Verkn\xC3\xBCpfung eines anderen Benutzers in "
                                "einem gemeinsamen Ordner"),
              std::string::npos)
        << lauf.ausgabe;
    // Compared by its start: a PDF in its place would flood the report.
    EXPECT_EQ(DateiLesen(o / "geheim.txt").substr(0, 20), "nur f\xC3\xBCr mich");
    // The refusal must leave the link alone too, neither removed nor replaced by a regular file.
    EXPECT_TRUE(fs::is_symlink(o / "geteilt" / "Vorrat.pdf"));
    EXPECT_EQ(Bestand(o).size(), vorher);
}

// "-" and /dev/stdout write into standard output, for a pipe to a printer or a viewer; a stream
// that cannot take it all fails with 73.
TEST(Seite, dashOrDevStdoutWritesThePdfToStandardOutput) {
    TestOrdner ordner;
    const std::string datei = ordner.Datei("Kapsolin.ini");
    DateiSchreiben(datei, Datei({"LetztesDatum=01.01.2026", "Medikament1=Leer", "Einnahme1=1 tgl.",
                                 "Vorrat1=0"}));
    const std::string pdf = ordner.Datei("Rohr.pdf");
    for (const std::string ziel : {"-", "/dev/stdout", "--pdf=-"}) {
        SCOPED_TRACE(ziel);
        const std::string option = ziel.starts_with("--") ? ziel : "--pdf " + ziel;
        const std::string status = ordner.Datei("Status");
        // The pipeline's own status is that of cat, so the program's is written to a file inside
        // the braces and read from there. The 0 below is cat's, the 2 the program's, because the
        // one row has no stock and is red.
        const Lauf lauf = Ausfuehren(std::string("cd / && { ") + PRUEFEN_PROGRAMM + " --datei " +
                                     Zitiert(datei) + " " + option + "; echo $? > " +
                                     Zitiert(status) + "; } | cat > " + Zitiert(pdf));
        EXPECT_EQ(lauf.status, 0) << lauf.ausgabe;
        EXPECT_EQ(DateiLesen(status), "2\n");
        EXPECT_EQ(lauf.ausgabe, "");
        EXPECT_TRUE(DateiLesen(pdf).starts_with("%PDF-"));
        EXPECT_NE(Text(pdf).find("Leer 1 tgl."), std::string::npos);
    }
    // The 2>&1 that Ausfuehren adds applies to the braces, while the program's own output goes to
    // /dev/full, where writes fail for lack of space. Only the error message is captured.
    const Lauf voll = Ausfuehren(std::string("cd / && { ") + PRUEFEN_PROGRAMM + " --datei " +
                                 Zitiert(datei) + " --pdf - >/dev/full; }");
    EXPECT_EQ(voll.status, 73) << voll.ausgabe;
    EXPECT_EQ(voll.ausgabe, "kapsolin-pruefen: Die Vorratsliste konnte nicht geschrieben werden: "
                            "Die Standardausgabe nahm das PDF nicht ganz an: Kein Platz mehr auf "
                            "dem Datenträger (-)\n");
}

// Every reason the companion gives is German, and Qt's own warnings stay out of the terminal:
// without XDG_RUNTIME_DIR Qt would warn about it.
TEST(Seite, reasonsAreGermanAndQtSaysNothing) {
    TestOrdner ordner;
    const std::string datei = ordner.Datei("Kapsolin.ini");
    DateiSchreiben(datei, Datei({"LetztesDatum=01.01.2026", "Medikament1=Leer", "Einnahme1=1 tgl.",
                                 "Vorrat1=0"}));
    fs::create_directory(ordner.Pfad() / "Ordner");
    // An empty ausgabe demands complete silence: the last case writes its PDF and ends with 2 for
    // its red row, so a warning from Qt would be the only output and fail the comparison.
    const struct {
        std::string pdf;
        int status;
        std::string ausgabe;
    } faelle[] = {
        {ordner.Datei("fehlt/Vorrat.pdf"), 73,
         "Die Vorratsliste konnte nicht geschrieben werden: Die Datei kann nicht angelegt werden: "
         "Datei oder Ordner nicht vorhanden"},
        {ordner.Datei("Ordner"), 73,
         "Die Vorratsliste konnte nicht geschrieben werden: Das Ziel ist ein Ordner."},
        {ordner.Datei("Vorrat.pdf"), 2, ""},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.pdf);
        const Lauf lauf =
            Ausfuehren(std::string("cd / && env -u XDG_RUNTIME_DIR ") + PRUEFEN_PROGRAMM +
                       " --datei " + Zitiert(datei) + " --pdf " + Zitiert(fall.pdf));
        EXPECT_EQ(lauf.status, fall.status);
        // The whole output is compared, not just a part: program name, reason, and the target path
        // in brackets.
        EXPECT_EQ(lauf.ausgabe, fall.ausgabe.empty() ? ""
                                                     : "kapsolin-pruefen: " + fall.ausgabe + " (" +
                                                           fall.pdf + ")\n");
    }
}

// A new PDF gets what any new file of the user gets.
TEST(Seite, aNewPdfGetsTheUsersDefaultRights) {
    TestOrdner ordner;
    const std::string datei = ordner.Datei("Kapsolin.ini");
    DateiSchreiben(datei, Datei({"LetztesDatum=01.01.2026"}));
    // The default is 0666 without the bits of the mask: 022 leaves 0644, 077 leaves 0600, 002
    // leaves 0664.
    for (const auto& [maske, rechte] : {std::pair{"022", 0644}, {"077", 0600}, {"002", 0664}}) {
        SCOPED_TRACE(maske);
        // One file name for each mask, because replacing an existing PDF would keep that file's
        // rights instead.
        const std::string pdf = ordner.Datei(std::string("Vorrat-") + maske + ".pdf");
        const Lauf lauf =
            Ausfuehren(std::string("cd / && umask ") + maske + " && " + PRUEFEN_PROGRAMM +
                       " --datei " + Zitiert(datei) + " --pdf " + Zitiert(pdf));
        EXPECT_EQ(lauf.status, 0) << lauf.ausgabe;
        EXPECT_EQ(fs::status(pdf).permissions(), fs::perms(rechte));
    }
}

// Figures of any size stay on one line: the name's column gives them the room. Measured before:
// "99999999" over "9" in the stock's column.
TEST(Seite, hugeFiguresAreNeverSplitOverTwoLines) {
    TestOrdner ordner;
    const std::string datei = ordner.Datei("Kapsolin.ini");
    const std::string pdf = ordner.Datei("Vorrat.pdf");
    // Saved today, so no tablets are taken off: 999999999 tablets at a quarter a day last 4 *
    // 999999999 = 3999999996 days, more than a signed 32-bit number holds, and -2147483648 is the
    // lowest such number. Their dates lie outside the years 0001 to 9999 and are given as "nach
    // 9999" and "vor 0001".
    DateiSchreiben(datei, "LetztesDatum=" + VorTagen(JetztLokal(), 0) + "\r\n" +
                              Zeile(1, "Riesig", Viertel, "999999999") + "\r\n" +
                              Zeile(2, "Minus", "1 tgl.", "-2147483648") + "\r\n");
    EXPECT_EQ(PdfSchreiben(datei, pdf).status, 2);
    const std::string text = Text(pdf);
    for (const char* zeile : {"Riesig ¼ tgl. 999999999 3999999996 nach 9999 grün",
                              "Minus 1 tgl. -2147483648 -2147483648 vor 0001 rot, nachbestellen"}) {
        // Searched in the result of Text and not of Dicht: a number broken over two lines would
        // have a blank inside and not be found, whereas Dicht would join it again.
        EXPECT_NE(text.find(zeile), std::string::npos) << zeile << " in\n" << text;
    }
}
