/*
 * Checks how a list of rows becomes the data file's text and how that text is saved, replaced and
 * read back. The first tests pin Dateiinhalt to literal bytes; later ones use it as the yardstick
 * for what DatenSpeichern puts on disk and DatenLaden returns. Failure tests take a snapshot of
 * the folder with Bestand, provoke the error, compare the snapshot and then save again. Injected
 * limits and replaced system calls live in an inner block, so they are over before the results are
 * inspected.
 */
#include "BlockweiseLesen.h"
#include "Datendatei.h"
#include "Dosis.h"
#include "Systemfehler.h"
#include "TestHilfen.h"

#include <cerrno>
#include <fstream>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <system_error>

using namespace kapsolin;
using namespace kapsolin::test;
using testing::ElementsAre;
using testing::Key;

namespace {

// Index 1 stays empty, so the numbers in the text jump from 1 to 3. LetztesDatum stays empty too:
// the day comes from the save's own argument.
GespeicherteWerte Beispiel() {
    GespeicherteWerte werte;
    werte.Zeilen[0] = {"Blutdrucktablette", "1 tgl.", "42"};
    werte.Zeilen[2] = {"Vitamin D3", std::string(DosisHalb), "17"};
    return werte;
}

// Index 0 becomes Medikament1 and index 2 Medikament3. The bytes C2 BD are the half sign in UTF-8,
// written as escapes so that the source file's encoding cannot change them.
const std::string BeispielInhalt = "LetztesDatum=03.02.2026\r\n"
                                   "Medikament1=Blutdrucktablette\r\n"
                                   "Einnahme1=1 tgl.\r\n"
                                   "Vorrat1=42\r\n"
                                   "Medikament3=Vitamin D3\r\n"
                                   "Einnahme3=\xC2\xBD tgl.\r\n"
                                   "Vorrat3=17\r\n";

// Succeeds and leaves exactly the new content and no other file in the folder.
void ErwarteGespeichert(const std::string& pfad, const GespeicherteWerte& werte,
                        std::string_view heute) {
    const DateiErgebnis ergebnis = DatenSpeichern(pfad, werte, heute);
    EXPECT_EQ(ergebnis.Status, DateiStatus::Erledigt);
    EXPECT_EQ(ergebnis.Grund, "");
    EXPECT_EQ(DateiLesen(pfad), Dateiinhalt(werte, heute));
    // The name is fixed, so a caller must pass a path ending in Kapsolin.ini, in a folder that
    // holds nothing else; a leftover temporary file fails here.
    EXPECT_THAT(Bestand(AusUtf8(pfad).parent_path()), ElementsAre(Key("Kapsolin.ini")));
}

TEST(Dateiinhalt, workedExampleByteForByte) {
    EXPECT_EQ(Dateiinhalt(Beispiel(), "03.02.2026"), BeispielInhalt);
}

TEST(Dateiinhalt, writesOnlyRowsWithAName) {
    const struct {
        const char* name;
        GespeicherteWerte werte;
        std::string erwartet;
    } faelle[] = {
        {"no rows", {}, "LetztesDatum=d\r\n"},
        {"dose and stock without name",
         [] {
             // The name alone decides: without one, the filled dose and stock are dropped as well.
             GespeicherteWerte w;
             w.Zeilen[1] = {"", "1 tgl.", "5"};
             return w;
         }(),
         "LetztesDatum=d\r\n"},
        {"name of blanks, empty dose and stock",
         [] {
             // A single blank counts as a name, so names are not trimmed before the check, and
             // empty dose and stock still get their lines.
             GespeicherteWerte w;
             w.Zeilen[3] = {" ", "", ""};
             return w;
         }(),
         "LetztesDatum=d\r\nMedikament4= \r\nEinnahme4=\r\nVorrat4=\r\n"},
        {"saved date is not written",
         [] {
             GespeicherteWerte w;
             w.LetztesDatum = "01.01.2000";
             return w;
         }(),
         "LetztesDatum=d\r\n"},
        {"rows in order, row 10 with two digits, values unchanged",
         [] {
             GespeicherteWerte w;
             // Filled in reverse to show that the index sets the order, not the assignment. Index
             // 9 gives the number 10, and the equals sign inside the name is written without
             // escaping.
             w.Zeilen[9] = {"X=Y", " 2 tgl. ", "0"};
             w.Zeilen[0] = {"A", "B", "C"};
             return w;
         }(),
         "LetztesDatum=d\r\nMedikament1=A\r\nEinnahme1=B\r\nVorrat1=C\r\n"
         "Medikament10=X=Y\r\nEinnahme10= 2 tgl. \r\nVorrat10=0\r\n"},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        EXPECT_EQ(Dateiinhalt(fall.werte, "d"), fall.erwartet);
    }
}

TEST(DatenSpeichern, workedExampleOnDiskAndBack) {
    const TestOrdner ordner;
    const std::string pfad = ordner.Datei("Kapsolin.ini");
    // An older, longer file must be replaced whole, not overwritten in front.
    DateiSchreiben(pfad, std::string(10000, 'x'));

    ErwarteGespeichert(pfad, Beispiel(), "03.02.2026");
    // The second save meets a file that already holds these very bytes and must succeed just the
    // same.
    ErwarteGespeichert(pfad, Beispiel(), "03.02.2026");
    EXPECT_EQ(DateiLesen(pfad), BeispielInhalt);

    GespeicherteWerte gelesen;
    ASSERT_TRUE(DatenLaden(pfad, gelesen).Erledigt());
    // Beispiel carries no date, but the file holds the day of the save, so the expected values
    // need it before the comparison.
    GespeicherteWerte erwartet = Beispiel();
    erwartet.LetztesDatum = "03.02.2026";
    EXPECT_EQ(gelesen, erwartet);
}

TEST(DatenSpeichern, allRowsComeBackUnchanged) {
    GespeicherteWerte werte;
    for (int i = 0; i < AnzahlZeilen; ++i) {
        const std::string n = std::to_string(i + 1);
        // For i = 0 the name ends in "=\xC3\xA4 " and the stock is "=1". They come back whole only
        // if the reader splits a line at its first equals sign and keeps trailing blanks.
        werte.Zeilen[i] = {"Mittel " + n + " =\xC3\xA4 ", std::string(DosisHalb) + n, "=" + n};
    }
    const TestOrdner ordner;
    const std::string pfad = ordner.Datei("Kapsolin.ini");
    ErwarteGespeichert(pfad, werte, "28.02.2026");

    GespeicherteWerte gelesen;
    ASSERT_TRUE(DatenLaden(pfad, gelesen).Erledigt());
    werte.LetztesDatum = "28.02.2026";
    EXPECT_EQ(gelesen, werte);
}

TEST(DatenSpeichern, folderWithNonAsciiName) {
    const TestOrdner ordner;
    // The u8 literal makes the path from UTF-8 whatever the system's code page; Utf8 then turns it
    // into the string the save takes.
    const fs::path unterordner = ordner.Pfad() / u8"Vorr\u00E4te \u00BD";
    fs::create_directory(unterordner);
    const std::string pfad = Utf8(unterordner / "Kapsolin.ini");

    ErwarteGespeichert(pfad, Beispiel(), "03.02.2026");
    GespeicherteWerte gelesen;
    EXPECT_TRUE(DatenLaden(pfad, gelesen).Erledigt());
    EXPECT_EQ(gelesen.Zeilen[2], Beispiel().Zeilen[2]);
}

// Every failure leaves the folder exactly as it was, then a save under normal conditions works.
class DatenSpeichernFehler : public testing::Test {
protected:
    static GespeicherteWerte GrosseWerte() {
        GespeicherteWerte werte;
        for (int i = 0; i < AnzahlZeilen; ++i) {
            // Each name is 2000 bytes of one letter, so the ten rows or more give at least 20000
            // bytes.
            werte.Zeilen[i] = {std::string(2000, static_cast<char>('a' + i)), "1 tgl.", "9"};
        }
        return werte;
    }

    // Must stay declared before pfad, whose initialiser calls it: members are initialised in the
    // order of their declaration.
    TestOrdner ordner;
    std::string pfad = ordner.Datei("Kapsolin.ini");
};

#ifndef _WIN32
// A file-size limit is a POSIX facility; on Windows a full disk comes through the seam.
TEST_F(DatenSpeichernFehler, writeFailingHalfwayKeepsTheOldFile) {
    constexpr rlim_t Grenze = 4096;
    // With a limit of 4096 the content must exceed 8192 bytes, so that the write starts well and
    // breaks off in the middle instead of fitting.
    ASSERT_GT(Dateiinhalt(GrosseWerte(), "04.02.2026").size(), 2 * Grenze);
    ErwarteGespeichert(pfad, Beispiel(), "03.02.2026");
    const auto vorher = Bestand(ordner.Pfad());

    DateiErgebnis ergebnis;
    {
        // The limit ends with this block; otherwise the last save, with the same large values,
        // would fail as well. The result is declared outside so that it outlives the block.
        const DateigroessenGrenze grenze(Grenze);
        ASSERT_TRUE(grenze.Aktiv());
        ergebnis = DatenSpeichern(pfad, GrosseWerte(), "04.02.2026");
    }

    EXPECT_EQ(ergebnis.Status, DateiStatus::Fehler);
    EXPECT_EQ(ergebnis.Grund, "Schreibfehler: Die Datei wird zu gro\xC3\x9F");
    EXPECT_EQ(Bestand(ordner.Pfad()), vorher);
    ErwarteGespeichert(pfad, GrosseWerte(), "04.02.2026");
}
#endif

TEST_F(DatenSpeichernFehler, targetIsAFolder) {
    fs::create_directory(pfad);
    DateiSchreiben(fs::path(pfad) / "drin.txt", "bleibt");
    const auto vorher = Bestand(ordner.Pfad());

    const DateiErgebnis ergebnis = DatenSpeichern(pfad, Beispiel(), "03.02.2026");

    EXPECT_EQ(ergebnis.Status, DateiStatus::Fehler);
    EXPECT_EQ(ergebnis.Grund, "Die Datei kann nicht angelegt werden: Kapsolin.ini ist ein Ordner");
    EXPECT_EQ(Bestand(ordner.Pfad()), vorher);

    // The folder still holds drin.txt, and fs::remove refuses a folder that is not empty.
    fs::remove_all(pfad);
    ErwarteGespeichert(pfad, Beispiel(), "03.02.2026");
}

TEST_F(DatenSpeichernFehler, folderDoesNotExist) {
    const fs::path fehlt = ordner.Pfad() / "fehlt";
    const std::string pfadOhneOrdner = Utf8(fehlt / "Kapsolin.ini");

    const DateiErgebnis ergebnis = DatenSpeichern(pfadOhneOrdner, Beispiel(), "03.02.2026");

    EXPECT_EQ(ergebnis.Status, DateiStatus::Fehler);
#ifdef _WIN32
    // Windows has an error of its own for a missing folder, while POSIX reports a missing file or
    // folder with the same one, hence the two texts.
    EXPECT_EQ(ergebnis.Grund,
              "Die Datei kann nicht angelegt werden: Der Ordner ist nicht vorhanden");
#else
    EXPECT_EQ(ergebnis.Grund,
              "Die Datei kann nicht angelegt werden: Datei oder Ordner nicht vorhanden");
#endif
    // The failed save has not made the missing folder either.
    EXPECT_TRUE(Bestand(ordner.Pfad()).empty());

    fs::create_directory(fehlt);
    ErwarteGespeichert(pfadOhneOrdner, Beispiel(), "03.02.2026");
}

const std::string AltInhalt = "LetztesDatum=01.02.2026\r\nMedikament1=Alt\r\nEinnahme1=1 tgl.\r\n"
                              "Vorrat1=42\r\n";
const std::string Anderes = "LetztesDatum=05.02.2026\r\nMedikament1=Anders\r\n";

// Another program's change that lands after the comparison, before or right after the replace:
// the save reports it and the other program's file is back in place byte for byte.
TEST(DatenSpeichernErsetzen, changeAfterTheComparisonIsNotOverwritten) {
    const struct {
        const char* name;
        // Takes the path as an argument because each case gets its folder only inside the loop.
        std::function<Systemaufrufe(const std::string& pfad)> aufrufe;
        std::optional<std::string> danach; // the file the other program left; none: deleted
    } faelle[] = {
        {"rewritten in place before the replace",
         [](const std::string& pfad) {
             return VorDemErsetzen([pfad] { DateiSchreiben(pfad, Anderes); });
         },
         Anderes},
        {"replaced by another program's rename before the replace",
         [](const std::string& pfad) {
             return VorDemErsetzen([pfad] {
                 // The rename puts a different file under the path, whereas the case above changes
                 // the content of the same one; the save must notice both.
                 DateiSchreiben(pfad + ".anderes", Anderes);
                 fs::rename(pfad + ".anderes", pfad);
             });
         },
         Anderes},
        {"deleted before the replace",
         [](const std::string& pfad) { return VorDemErsetzen([pfad] { fs::remove(pfad); }); },
         std::nullopt},
        {"written through an open handle right after the swap",
         [](const std::string&) {
             // After the swap the old file lies under the name passed as alt, and the late line
             // lands there. The expected content is therefore the old text plus that line. The
             // unnamed stream closes at the end of the statement, so the bytes are written before
             // the save goes on.
             return NachDemTauschen([](const std::string& alt) {
                 std::ofstream(alt, std::ios::binary | std::ios::app) << "Vorrat1=41\r\n";
             });
         },
         AltInhalt + "Vorrat1=41\r\n"},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        const TestOrdner ordner;
        const std::string pfad = ordner.Datei("Kapsolin.ini");
        Dateistand stand;
        // A fatal failure inside a helper leaves only the helper; the macro ends the test too, so
        // that no save runs with an unfilled stand.
        ASSERT_NO_FATAL_FAILURE(AnlegenUndLaden(pfad, AltInhalt, stand));

        DateiErgebnis ergebnis;
        {
            const AufrufeErsetzt anderesProgramm(fall.aufrufe(pfad));
            ergebnis = DatenSpeichern(pfad, Beispiel(), "03.02.2026", false, &stand);
        }

        EXPECT_EQ(ergebnis.Status, fall.danach ? DateiStatus::Geaendert : DateiStatus::Geloescht)
            << ergebnis.Grund;
        if (fall.danach) {
            EXPECT_EQ(DateiLesen(pfad), *fall.danach);
            // Neither the writer's temporary file nor the .anderes file may remain beside the data
            // file.
            EXPECT_EQ(Bestand(ordner.Pfad()).size(), 1u);
        } else {
            EXPECT_TRUE(Bestand(ordner.Pfad()).empty());
        }
    }
}

// Only what the writer's own temporary files are named is removed: a file a user named alike
// stays.
TEST(DatenSpeichern, cleanUpRemovesOnlyTheWritersOwnLeftovers) {
    const TestOrdner ordner;
    const std::string pfad = ordner.Datei("Kapsolin.ini");
    // Each name misses the pattern in one way: seven characters after the last hyphen, none, an
    // underscore among six, another ending, five characters, another data file's name.
    const char* const bleiben[] = {
        "Kapsolin.ini.wird-gespeichert-Kopie12", "Kapsolin.ini.wird-gespeichert-",
        "Kapsolin.ini.wird-gespeichert-Ab_3dE",  "Kapsolin.ini.bak",
        "Kapsolin.ini.wird-gespeichert-Ab3dE",   "Andere.ini.wird-gespeichert-Ab3dE9",
    };
    for (const char* name : bleiben) {
        // Each file contains its own name, so the check below also notices one that was kept but
        // overwritten.
        DateiSchreiben(ordner.Pfad() / name, name);
    }
    // Six letters and digits after the data file's full name and the marker: this one counts as
    // the writer's own.
    DateiSchreiben(ordner.Pfad() / "Kapsolin.ini.wird-gespeichert-Ab3dE9", "Rest");

    ASSERT_TRUE(DatenSpeichern(pfad, Beispiel(), "03.02.2026").Erledigt());

    const auto bestand = Bestand(ordner.Pfad());
    EXPECT_FALSE(bestand.contains("Kapsolin.ini.wird-gespeichert-Ab3dE9"));
    for (const char* name : bleiben) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(bestand.contains(name));
        EXPECT_EQ(bestand.at(name), name);
    }
    // The one extra entry is the saved data file.
    EXPECT_EQ(bestand.size(), std::size(bleiben) + 1);
}

// The largest list a reader takes is saved; one byte more is refused.
TEST(DatenSpeichern, listOfExactlyTheReadersLimitSavesAndReadsBack) {
    GespeicherteWerte werte;
    for (GespeicherteZeile& zeile : werte.Zeilen) {
        zeile = {"x", "1 tgl.", "9"};
    }
    // Measured with all rows filled, so the keys and line ends are already counted. Each added 'y'
    // is one byte, and the padding brings the text to exactly GroessteDatei.
    const std::size_t ohneFuellung = Dateiinhalt(werte, "03.02.2026").size();
    werte.Zeilen[0].Medikament += std::string(GroessteDatei - ohneFuellung, 'y');
    ASSERT_EQ(Dateiinhalt(werte, "03.02.2026").size(), GroessteDatei);
    const TestOrdner ordner;
    const std::string pfad = ordner.Datei("Kapsolin.ini");

    const DateiErgebnis ergebnis = DatenSpeichern(pfad, werte, "03.02.2026");
    ASSERT_TRUE(ergebnis.Erledigt()) << ergebnis.Grund;
    GespeicherteWerte gelesen;
    ASSERT_TRUE(DatenLaden(pfad, gelesen).Erledigt());
    werte.LetztesDatum = "03.02.2026";
    EXPECT_EQ(gelesen, werte);

    werte.Zeilen[0].Medikament += 'y';
    // The new date is as long as the old one, so the text is exactly one byte over the limit.
    EXPECT_EQ(DatenSpeichern(pfad, werte, "04.02.2026").Grund,
              "Kapsolin.ini w\xC3\xA4re zu gro\xC3\x9F f\xC3\xBCr eine Kapsolin-Datei");
    // The refused save leaves the earlier file at its full size.
    EXPECT_EQ(DateiLesen(pfad).size(), GroessteDatei);
}
} // namespace
