/*
 * Saves the list from the window and compares the file, the fields and labels, and the message
 * boxes. Most tests write a file, start the window and press Button_Bearbeiten twice: the first
 * press begins editing, the second saves. A save that succeeds puts today's date, 10.03.2026, into
 * the file and leaves edit mode; one that is refused or fails keeps edit mode and what was typed.
 * Saving goes through a flush of the file, a rename over the old one and a flush of the folder,
 * and the outcome depends on which of them fails.
 */
#include "Fenster.h"
#include "Systemfehler.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QScreen>
#include <QTest>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <unistd.h>

using kapsolin::Ampelfarbe;

namespace {

// Last saved five days before the tests' "today". At the start 20 tablets at one a day become 15,
// and 17 at half a tablet a day are shown as 15.
const std::string Gespeichert =
    Datei({"LetztesDatum=05.03.2026", "Medikament1=Ramipril", "Einnahme1=1 tgl.", "Vorrat1=20",
           "Medikament3=Vitamin D3", "Einnahme3=" + Halb, "Vorrat3=17"});

} // namespace

class SpeichernTest : public FensterTest {
protected:
    bool ImBearbeitungsmodus() const {
        return Element<QPushButton>("Button_Bearbeiten")->text() == "Speichern";
    }
    // Lists subfolders as well as files, so comparing it with the one expected name also reveals
    // another visible entry left behind by a save.
    QStringList DateienImOrdner() const {
        return QDir(m_ordner.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    }
};

TEST_F(SpeichernTest, errorsOfAllRowsComeInOneBoxAndNothingIsWritten) {
    Starten();
    // Without a file the start itself shows a box and opens edit mode. That box is dropped here so
    // that the count below starts at the save.
    m_beobachter.boxen.clear();
    // Row 1 is complete and must not be written on its own while other rows have errors. Row 2 has
    // entry 0, which is no dose, and a stock of 0, which a save does not accept.
    Eintippen(Name(1), "A");
    DosisWaehlen(1, 3);
    Eintippen(Vorrat(1), "7");
    Eintippen(Name(2), "B");
    DosisWaehlen(2, 0);
    Eintippen(Vorrat(2), "0");
    // Row 7 keeps the list without a selected entry.
    Eintippen(Name(7), "G");
    Eintippen(Vorrat(7), "1,5");
    // Row 9 has no name, so its unusable stock is not reported.
    Eintippen(Vorrat(9), "abc");

    Klicken("Button_Bearbeiten");

    ASSERT_EQ(m_beobachter.boxen.size(), 1u);
    EXPECT_EQ(m_beobachter.boxen[0].titel, "Fehler");
    EXPECT_TRUE(m_beobachter.boxen[0].nurOk);
    EXPECT_TRUE(m_beobachter.boxen[0].ohneSymbol);
    EXPECT_EQ(m_beobachter.boxen[0].text, "Keine Dosis für B gewählt\r\n"
                                          "Kein gültiger Vorrat für B gewählt\r\n"
                                          "Keine Dosis für G gewählt\r\n"
                                          "Kein gültiger Vorrat für G gewählt\r\n");
    EXPECT_FALSE(QFile::exists(IniPfad()));
    EXPECT_TRUE(ImBearbeitungsmodus());
    EXPECT_TRUE(Bearbeitbar());
    EXPECT_EQ(Name(7)->text(), "G");
    EXPECT_EQ(Vorrat(7)->text(), "1,5");
    EXPECT_EQ(GewaehlteDosis(2), "wählen");

    // Corrected, the next press saves.
    DosisWaehlen(2, 4);
    // A negative stock is accepted, unlike 0.
    Eintippen(Vorrat(2), "-5");
    // Without its name row 7 drops out of the check, although its stock still reads "1,5".
    Eintippen(Name(7), "");
    Klicken("Button_Bearbeiten");
    // Still the one box from the first attempt, so this save brought none.
    EXPECT_EQ(m_beobachter.boxen.size(), 1u);
    EXPECT_EQ(DateiLesen(),
              Datei({"LetztesDatum=10.03.2026", "Medikament1=A", "Einnahme1=1 tgl.", "Vorrat1=7",
                     "Medikament2=B", "Einnahme2=2 tgl.", "Vorrat2=-5"}));
    EXPECT_FALSE(ImBearbeitungsmodus());
    // The first save after a start without a file leaves the hint hidden.
    EXPECT_TRUE(Label("Label_Speichermitteilung")->isHidden());
    EXPECT_EQ(Label("Label_Speichermitteilung")->text(), "(optimaler Zeitpunkt: heute)");
}

// Started from a copy in a folder Windows clears (a program opened inside a zip), the first-use
// box says that a list saved there would be lost and how to keep it; the first save asks, and
// "Abbrechen", the default and Escape's answer, writes nothing and keeps what was typed. Saved
// there all the same, the window asks no more.
TEST_F(SpeichernTest, inATemporaryFolderTheFirstUseBoxWarnsAndOnlyADeliberateChoiceSavesThere) {
    const QString verloren =
        "Kapsolin läuft aus einem temporären Ordner, den Windows von selbst leert";
    const QString entpacken =
        "Beenden Sie Kapsolin, entpacken Sie die Zip-Datei zuerst (Rechtsklick auf die Zip-Datei, "
        "„Alle extrahieren…“), zum Beispiel in „Dokumente“, und starten Sie Kapsolin.exe im "
        "entpackten Ordner „Kapsolin“.";
    ErzeugenIn(m_ordner.path(), false, true);
    Zeigen();
    ASSERT_EQ(m_beobachter.boxen.size(), 1u);
    EXPECT_EQ(m_beobachter.boxen[0].titel, "Fehler");
    EXPECT_TRUE(m_beobachter.boxen[0].nurOk);
    EXPECT_TRUE(m_beobachter.boxen[0].ohneSymbol);
    // The first-use box also names the folder; the question at the save, further down, uses the
    // same sentences without it.
    EXPECT_EQ(m_beobachter.boxen[0].text,
              "Kapsolin.ini nicht gefunden\r\n\r\n" + verloren + ":\r\n" +
                  QDir::toNativeSeparators(m_ordner.path() + "/") +
                  "\r\nEine hier gespeicherte Liste ginge verloren.\r\n\r\n" + entpacken);
    ASSERT_TRUE(ImBearbeitungsmodus());

    Eintippen(Name(1), "Ramipril");
    DosisWaehlen(1, 3);
    Eintippen(Vorrat(1), "20");
    // Three ways to decline, one for each attempt: the button itself, Escape, and Return, which
    // presses the default button.
    m_beobachter.boxAntworten = {QString("Abbrechen"), Qt::Key_Escape, Qt::Key_Return};
    for (int versuch = 0; versuch < 3; ++versuch) {
        SCOPED_TRACE(versuch);
        Klicken("Button_Bearbeiten");
        // The first-use box is already in the list, so the first attempt makes two.
        ASSERT_EQ(m_beobachter.boxen.size(), static_cast<std::size_t>(versuch + 2));
        const GezeigteBox& box = m_beobachter.boxen.back();
        EXPECT_EQ(box.titel, "Fehler");
        EXPECT_TRUE(box.ohneSymbol);
        EXPECT_EQ(box.text,
                  verloren + ". Eine hier gespeicherte Liste ginge verloren.\r\n\r\n" + entpacken);
        EXPECT_EQ(box.knopftexte, QStringList({"Trotzdem hier speichern", "Abbrechen"}));
        EXPECT_EQ(box.standardknopf, "Abbrechen");
        EXPECT_EQ(box.escapeknopf, "Abbrechen");
        // Declining must leave nothing behind, not even an empty file.
        EXPECT_TRUE(DateienImOrdner().isEmpty());
        EXPECT_TRUE(ImBearbeitungsmodus());
        EXPECT_TRUE(Bearbeitbar());
        EXPECT_EQ(Name(1)->text(), "Ramipril");
        EXPECT_EQ(Vorrat(1)->text(), "20");
    }

    m_beobachter.boxAntworten = {QString("Trotzdem hier speichern")};
    Klicken("Button_Bearbeiten");
    // One first-use box, three declined questions and the one just accepted.
    EXPECT_EQ(m_beobachter.boxen.size(), 5u);
    EXPECT_EQ(DateiLesen(), Datei({"LetztesDatum=10.03.2026", "Medikament1=Ramipril",
                                   "Einnahme1=1 tgl.", "Vorrat1=20"}));
    EXPECT_FALSE(ImBearbeitungsmodus());

    // Starts editing again; the press after the typing saves, and the count of five shows that no
    // question came.
    Klicken("Button_Bearbeiten");
    Eintippen(Vorrat(1), "19");
    Klicken("Button_Bearbeiten");
    EXPECT_EQ(m_beobachter.boxen.size(), 5u);
    EXPECT_EQ(DateiLesen(), Datei({"LetztesDatum=10.03.2026", "Medikament1=Ramipril",
                                   "Einnahme1=1 tgl.", "Vorrat1=19"}));
}

TEST_F(SpeichernTest, saveWritesTheScreenWithTodaysDateAndShowsZeroElapsedDays) {
    DateiSchreiben(Gespeichert);
    Starten();
    ASSERT_EQ(Label("Label_Tage")->text(), "5");
    ASSERT_EQ(Licht(11)->Fuellfarbe(), Ampelfarbe::clRed);

    Klicken("Button_Bearbeiten");
    // Stocks with a leading blank, a leading zero or a plus sign are accepted, and a single blank
    // counts as a name.
    Eintippen(Vorrat(1), " 07");
    Eintippen(Name(2), " ");
    DosisWaehlen(2, 5);
    Eintippen(Vorrat(2), "+9");
    Klicken("Button_Bearbeiten");

    EXPECT_TRUE(m_beobachter.boxen.empty());
    // The first save writes the typed texts as they are, " 07" and "+9". Row 3 was not touched,
    // yet its stock is written as 15, the value on the screen after the deduction, since the new
    // date would otherwise drop those five days.
    const std::string erwartet =
        Datei({"LetztesDatum=10.03.2026", "Medikament1=Ramipril", "Einnahme1=1 tgl.", "Vorrat1= 07",
               "Medikament2= ", "Einnahme2=3 tgl.", "Vorrat2=+9", "Medikament3=Vitamin D3",
               "Einnahme3=" + Halb, "Vorrat3=15"});
    EXPECT_EQ(DateiLesen(), erwartet);

    EXPECT_FALSE(ImBearbeitungsmodus());
    for (int i = 1; i <= kapsolin::AnzahlZeilen; ++i) {
        EXPECT_TRUE(Name(i)->isReadOnly());
        EXPECT_TRUE(Vorrat(i)->isReadOnly());
    }
    EXPECT_TRUE(Standardfarbe(Element("Panel_Speichern"), QPalette::Window));
    EXPECT_TRUE(Standardfarbe(Label("Label_Mitteilung"), QPalette::WindowText));
    EXPECT_EQ(Label("Label_Mitteilung")->text(), "zum Ändern den Bearbeiten-Button drücken");
    EXPECT_EQ(Label("Label_Altdatum")->text(), "10.03.2026");
    EXPECT_EQ(Label("Label_Tage")->text(), "0");
    EXPECT_EQ(Licht(11)->Fuellfarbe(), Ampelfarbe::clGreen);
    EXPECT_EQ(Label("Label_Speichermitteilung")->text(), "(optimaler Zeitpunkt: heute)");
    // Nothing more is deducted; stocks are shown in plain decimal form.
    EXPECT_EQ(Vorrat(1)->text(), "7");
    // Seven tablets at one a day last seven days, from 10.03. to 17.03.; below, nine at three a
    // day last three days, and 15 at half a tablet last 30.
    EXPECT_EQ(Tage(1)->text(), "7");
    EXPECT_EQ(Datum(1)->text(), "17.03.2026");
    EXPECT_EQ(Licht(1)->Fuellfarbe(), Ampelfarbe::clRed);
    EXPECT_EQ(Vorrat(2)->text(), "9");
    EXPECT_EQ(Tage(2)->text(), "3");
    EXPECT_EQ(Vorrat(3)->text(), "15");
    EXPECT_EQ(Tage(3)->text(), "30");
    EXPECT_EQ(Licht(3)->Fuellfarbe(), Ampelfarbe::clYellow);

    // A second save writes every line once, with the stocks as now shown.
    Klicken("Button_Bearbeiten");
    // Here the fields already show "7" and "9", so the blank, the zero and the plus sign are gone
    // from the file as well.
    Klicken("Button_Bearbeiten");
    EXPECT_EQ(DateiLesen(),
              Datei({"LetztesDatum=10.03.2026", "Medikament1=Ramipril", "Einnahme1=1 tgl.",
                     "Vorrat1=7", "Medikament2= ", "Einnahme2=3 tgl.", "Vorrat2=9",
                     "Medikament3=Vitamin D3", "Einnahme3=" + Halb, "Vorrat3=15"}));
    EXPECT_EQ(Vorrat(3)->text(), "15");
}

TEST_F(SpeichernTest, failedWriteKeepsEditModeAndTheOldFileAndARetrySaves) {
    DateiSchreiben(Gespeichert);
    Starten();
    Klicken("Button_Bearbeiten");
    Eintippen(Name(5), std::string(200, 'x').c_str());
    DosisWaehlen(5, 3);
    Eintippen(Vorrat(5), "30");
    {
        // The name alone has 200 characters, so the new list cannot fit into a file limited to 100
        // bytes. The limit lasts only for this block; the retry further down needs it lifted.
        const kapsolin::test::DateigroessenGrenze voll(100);
        Klicken("Button_Bearbeiten");
    }

    ASSERT_EQ(m_beobachter.boxen.size(), 1u);
    EXPECT_EQ(m_beobachter.boxen[0].titel, "Fehler");
    EXPECT_TRUE(
        m_beobachter.boxen[0].text.startsWith("Kapsolin.ini konnte nicht gespeichert werden\r\n"));
    // There must be a reason after the first line, but its wording is left open.
    EXPECT_GT(m_beobachter.boxen[0].text.size(),
              QString("Kapsolin.ini konnte nicht gespeichert werden\r\n").size());
    EXPECT_EQ(DateiLesen(), Gespeichert);
    // No half-written file may remain beside the old one.
    EXPECT_EQ(DateienImOrdner(), QStringList{"Kapsolin.ini"});
    EXPECT_TRUE(ImBearbeitungsmodus());
    EXPECT_TRUE(Bearbeitbar());
    EXPECT_EQ(Name(5)->text(), QString(200, 'x'));
    EXPECT_EQ(Vorrat(5)->text(), "30");
    // Date and elapsed days still belong to the old file, and the new row has no days yet, because
    // these are worked out only with a successful save.
    EXPECT_EQ(Label("Label_Altdatum")->text(), "05.03.2026");
    EXPECT_EQ(Label("Label_Tage")->text(), "5");
    EXPECT_EQ(Tage(5)->text(), "???");

    Klicken("Button_Bearbeiten");
    EXPECT_EQ(m_beobachter.boxen.size(), 1u);
    EXPECT_FALSE(ImBearbeitungsmodus());
    // The first line is exactly 25 bytes long: twelve for the key, one for the equals sign, ten
    // for the date and two for the line end.
    const std::string neu = *DateiLesen();
    EXPECT_EQ(neu.substr(0, 25), "LetztesDatum=10.03.2026\r\n");
    EXPECT_NE(
        neu.find("Medikament5=" + std::string(200, 'x') + "\r\nEinnahme5=1 tgl.\r\nVorrat5=30\r\n"),
        std::string::npos);
    EXPECT_EQ(Tage(5)->text(), "30");
    EXPECT_EQ(Label("Label_Altdatum")->text(), "10.03.2026");
}

TEST_F(SpeichernTest, pastedLineBreaksCannotForgeLinesInTheFile) {
    Starten();
    Eintippen(Name(1), "Aspirin");
    // Each entry of the file is one line of key and value, so a line break inside a name would
    // begin a new entry. Such a paste is refused as a whole: not even the harmless-looking rest of
    // the text reaches the field.
    for (const char* eingefuegt : {"\nVorrat1=999", "\r\nMedikament2=X", "\x1A"}) {
        SCOPED_TRACE(eingefuegt);
        QApplication::clipboard()->setText(eingefuegt);
        // Moves the cursor behind the name without selecting it, so that a paste would be added to
        // the name and not replace it.
        Name(1)->end(false);
        Name(1)->paste();
        Vorrat(1)->selectAll();
        Vorrat(1)->paste();
        EXPECT_EQ(Name(1)->text(), "Aspirin");
        EXPECT_EQ(Vorrat(1)->text(), "");
    }
    DosisWaehlen(1, 3);
    Eintippen(Vorrat(1), "5");
    Klicken("Button_Bearbeiten");
    EXPECT_EQ(DateiLesen(), Datei({"LetztesDatum=10.03.2026", "Medikament1=Aspirin",
                                   "Einnahme1=1 tgl.", "Vorrat1=5"}));
}

// The last steps of a save can fail too: the window must not report success then.
TEST_F(SpeichernTest, failingRenameOrFlushIsAFailedSave) {
    // `grund` ends with the system's own German text for the error number, so these cases depend
    // on a German locale for messages.
    const struct {
        const char* name;
        kapsolin::Systemaufrufe aufrufe;
        QString grund;
    } faelle[] = {
        {"rename", kapsolin::test::UmbenennenBricht(EIO),
         "Die Datei kann nicht ersetzt werden: Ein-/Ausgabefehler"},
        {"flush of the file", kapsolin::test::FlushBricht(1, EIO),
         "Die Datei kann nicht auf den Datenträger geschrieben werden: Ein-/Ausgabefehler"},
        {"rename not permitted", kapsolin::test::UmbenennenBricht(EPERM),
         "Die Datei kann nicht ersetzt werden: Keine Berechtigung"},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        DateiSchreiben(Gespeichert);
        Starten();
        Klicken("Button_Bearbeiten");
        Eintippen(Vorrat(1), "99");
        {
            // The replaced calls are in force for this one press only, so writing and starting the
            // next case work normally.
            const kapsolin::test::AufrufeErsetzt fehler(fall.aufrufe);
            Klicken("Button_Bearbeiten");
        }
        ASSERT_EQ(m_beobachter.boxen.size(), 1u);
        EXPECT_EQ(m_beobachter.boxen[0].text,
                  "Kapsolin.ini konnte nicht gespeichert werden\r\n" + fall.grund);
        EXPECT_TRUE(ImBearbeitungsmodus());
        EXPECT_EQ(Label("Label_Altdatum")->text(), "05.03.2026");
        // The typed stock survives the failure and could be saved by pressing again.
        EXPECT_EQ(Vorrat(1)->text(), "99");
        m_beobachter.boxen.clear();
        Beenden();
    }
}

// After the rename the file holds the new list: the window shows it as saved, and says that a
// power cut may still undo it, not that nothing was saved.
TEST_F(SpeichernTest, failingFlushOfTheFolderShowsTheSavedListNotKnownToBeOnDisk) {
    DateiSchreiben(Gespeichert);
    Starten();
    Klicken("Button_Bearbeiten");
    Eintippen(Vorrat(1), "99");
    {
        // The first flush and the rename succeed, and only the second flush, that of the folder,
        // fails. By then the new file is in place.
        const kapsolin::test::AufrufeErsetzt fehler(kapsolin::test::FlushBricht(2, EIO));
        Klicken("Button_Bearbeiten");
    }
    ASSERT_EQ(m_beobachter.boxen.size(), 1u);
    EXPECT_EQ(m_beobachter.boxen[0].titel, "Fehler");
    EXPECT_EQ(m_beobachter.boxen[0].text,
              "Die neuen Daten stehen in Kapsolin.ini, sind aber vielleicht noch nicht sicher auf "
              "dem Datenträger.\r\nDer Ordner kann nicht auf den Datenträger geschrieben werden: "
              "Ein-/Ausgabefehler");
    EXPECT_FALSE(ImBearbeitungsmodus());
    // In contrast to a failed save the window moves on to today's date, because the file already
    // holds it.
    EXPECT_EQ(Label("Label_Altdatum")->text(), "10.03.2026");
    EXPECT_NE(DateiLesen()->find("Vorrat1=99\r\n"), std::string::npos);
}

// A file set read-only is the user's decision, as in any editor: it is not saved over.
TEST_F(SpeichernTest, readOnlyFileIsNotSavedOver) {
    DateiSchreiben(Gespeichert);
    const std::string pfad = IniPfad().toStdString();
    // The mode is set before the file is handed over and before the test gives up its rights,
    // since both need the original user.
    std::filesystem::permissions(pfad, std::filesystem::perms::owner_read);
    // The user's own file, which they may read but not write.
    ASSERT_EQ(::chown(pfad.c_str(), ::getuid() == 0 ? 65534 : ::getuid(), -1), 0);
    // Has to live until the end of the test, so that the save runs without root's rights.
    const kapsolin::test::AlsGewoehnlicherBenutzer gast(m_ordner.path().toStdString());
    Starten();
    Klicken("Button_Bearbeiten");
    Eintippen(Vorrat(1), "99");
    Klicken("Button_Bearbeiten");

    ASSERT_EQ(m_beobachter.boxen.size(), 1u);
    EXPECT_EQ(m_beobachter.boxen[0].titel, "Fehler");
    // Replacing a file by a rename needs write permission on the folder only, so the file's own
    // mode would not stop that step by itself.
    EXPECT_EQ(m_beobachter.boxen[0].text, "Kapsolin.ini konnte nicht gespeichert werden\r\n"
                                          "Kapsolin.ini ist schreibgeschützt");
    EXPECT_EQ(DateiLesen(), Gespeichert);
    EXPECT_EQ(DateienImOrdner(), QStringList{"Kapsolin.ini"});
    EXPECT_TRUE(ImBearbeitungsmodus());
    EXPECT_EQ(Vorrat(1)->text(), "99");
}

TEST_F(SpeichernTest, aValueOfAnyLengthIsSavedWhole) {
    // The exclamation mark after the 40000 letters shows whether the end of the value survives
    // loading and saving.
    const std::string lang(40000, 'n');
    const std::string datei = Datei(
        {"LetztesDatum=10.03.2026", "Medikament1=" + lang + "!", "Einnahme1=1 tgl.", "Vorrat1=20"});
    DateiSchreiben(datei);
    Starten();
    Klicken("Button_Bearbeiten");
    Fokussieren(Name(2));
    // 32767 characters is the default limit of a QLineEdit. The three letters beyond it would be
    // missing if that limit still applied.
    QApplication::clipboard()->setText(QString::fromStdString(lang.substr(0, 32767)) + "xyz");
    Name(2)->paste();
    DosisWaehlen(2, 3);
    Eintippen(Vorrat(2), "5");
    Klicken("Button_Bearbeiten");
    EXPECT_TRUE(m_beobachter.boxen.empty());
    // Dated today and otherwise untouched, row 1 comes back byte for byte, and the new row simply
    // follows.
    EXPECT_EQ(DateiLesen(), datei + Datei({"Medikament2=" + lang.substr(0, 32767) + "xyz",
                                           "Einnahme2=1 tgl.", "Vorrat2=5"}));
}

TEST_F(SpeichernTest, bytesThatAreNoUtf8ReturnToTheFileUnchanged) {
    // Names another editor wrote in Windows-1252, saved today so the stocks stay as they are.
    const std::string baerentraube = "B\xE4rentraube";
    const std::string datei =
        Datei({"LetztesDatum=10.03.2026", "Medikament1=" + baerentraube, "Einnahme1=1 tgl.",
               "Vorrat1=20", "Medikament2=Mistel \x96 Tee", "Einnahme2=2 tgl.", "Vorrat2=8"});
    DateiSchreiben(datei);
    Starten();
    // In Windows-1252 the byte E4 is "ä" and 96 is the dash, and that is how the fields show them,
    // although neither byte is valid UTF-8 here.
    EXPECT_EQ(Name(1)->text(), "Bärentraube");
    EXPECT_EQ(Name(2)->text(), "Mistel – Tee");

    // Saved unchanged, the file keeps its bytes.
    Klicken("Button_Bearbeiten");
    Klicken("Button_Bearbeiten");
    EXPECT_EQ(DateiLesen(), datei);

    // Moved, the bytes travel with the row; errors name the row as it is shown.
    Fokussieren(Name(1));
    // Moves the focused row down, so rows 1 and 2 trade places along with their doses and stocks.
    Klicken("Button_runter");
    // Takes the dose away on purpose, to see the name in an error message.
    DosisWaehlen(2, 0);
    Klicken("Button_Bearbeiten");
    ASSERT_EQ(m_beobachter.boxen.size(), 1u);
    EXPECT_EQ(m_beobachter.boxen[0].text, "Keine Dosis für Bärentraube gewählt\r\n");
    DosisWaehlen(2, 3);
    Klicken("Button_Bearbeiten");
    EXPECT_EQ(DateiLesen(), Datei({"LetztesDatum=10.03.2026", "Medikament1=Mistel \x96 Tee",
                                   "Einnahme1=2 tgl.", "Vorrat1=8", "Medikament2=" + baerentraube,
                                   "Einnahme2=1 tgl.", "Vorrat2=20"}));

    // A name the user changes is saved as the UTF-8 of what the field shows.
    Klicken("Button_Bearbeiten");
    Fokussieren(Name(2));
    Name(2)->end(false);
    // Typed at the end, so that the rest of the name stays and only the change itself decides the
    // encoding. The "ä" is then written as the two bytes C3 A4.
    QTest::keyClicks(Name(2), " 2");
    Klicken("Button_Bearbeiten");
    EXPECT_NE(DateiLesen()->find("Medikament2=B\xC3\xA4rentraube 2\r\n"), std::string::npos);
}

TEST_F(SpeichernTest, aLongNameWithoutBlanksStaysReadableInTheBox) {
    const QString name = QString("Hydrochlorothiazid").repeated(12).left(200);
    const std::string datei = Datei({"LetztesDatum=10.03.2026", "Medikament1=" + name.toStdString(),
                                     "Einnahme1=1 tgl.", "Vorrat1=20"});
    // The same long name goes through two messages: the check at the save and the refusal to add a
    // pack. `ende` is searched for anywhere in the text, because the second message goes on with
    // another sentence.
    const struct {
        const char* fall;
        QString anfang, ende;
    } faelle[] = {
        {"Fehlerkontrolle", "Kein gültiger Vorrat für Hydro", "… gewählt\r\n"},
        {"Packung", "Der aktuelle Vorrat von Hydro", "… ist keine Zahl."},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.fall);
        DateiSchreiben(datei);
        Starten();
        m_beobachter.boxen.clear();
        Klicken("Button_Bearbeiten");
        Eintippen(Vorrat(1), "abc");
        if (QString(fall.fall) == "Packung") {
            // No dialog answer is needed, since a stock that is no number is refused before the
            // question.
            m_beobachter.menuewahl = "Packung hinzufügen…";
            Rechtsklick(Vorrat(1));
        } else {
            Klicken("Button_Bearbeiten");
        }
        ASSERT_EQ(m_beobachter.boxen.size(), 1u);
        const GezeigteBox& box = m_beobachter.boxen[0];
        EXPECT_EQ(box.abgeschnitten, QStringList());
        // The name is shortened at its end: its beginning stays.
        EXPECT_TRUE(box.text.startsWith(fall.anfang)) << box.text.toStdString();
        EXPECT_TRUE(box.text.contains(fall.ende)) << box.text.toStdString();
        EXPECT_TRUE(box.text.contains("…")) << box.text.toStdString();
        // The whole box text is shorter than the 200 characters of the name alone.
        EXPECT_LT(box.text.size(), name.size());
        // The name itself is kept whole.
        EXPECT_EQ(Name(1)->text(), name);
        Beenden();
    }
    // Neither case got as far as writing, so the file is still the one from the start.
    EXPECT_EQ(DateiLesen(), datei);
}

// A name of thousands of characters in many words, in two rows without a dose: the box names each
// by its beginning and stays on the screen, its OK in reach. Measured before: 500 x 3575 pixels.
TEST_F(SpeichernTest, aBoxNamesALongNameByItsBeginningAndStaysOnTheScreen) {
    std::string name;
    while (name.size() < 5000) {
        name += "Wort" + std::to_string(name.size()) + " ";
    }
    // The empty Einnahme lines leave both rows without a dose, so the save reports two errors for
    // each of them.
    const std::string inhalt =
        Datei({"LetztesDatum=10.03.2026", "Medikament1=" + name, "Einnahme1=", "Vorrat1=20",
               "Medikament2=" + name, "Einnahme2=", "Vorrat2=20"});
    DateiSchreiben(inhalt);
    Starten();
    Klicken("Button_Bearbeiten");
    Klicken("Button_Bearbeiten");
    ASSERT_EQ(m_beobachter.boxen.size(), 1u);
    const GezeigteBox& box = m_beobachter.boxen[0];
    EXPECT_TRUE(m_fenster->screen()->availableGeometry().contains(box.rahmen))
        << box.rahmen.width() << "x" << box.rahmen.height();
    // The dose and, as a row without a dose shows no stock, the stock of each row.
    const QStringList zeilen = box.text.split("\r\n");
    // Two rows with two errors each make four lines; the line end after the last one adds an empty
    // fifth.
    ASSERT_EQ(zeilen.size(), 5) << box.text.toStdString();
    for (const QString& zeile : zeilen.first(4)) {
        // The searched text is five characters long. If it is missing, indexOf gives -1 and the
        // sum is 4, which the next check catches.
        const qsizetype anfang = zeile.indexOf(" für ") + 5;
        ASSERT_GT(anfang, 4) << zeile.toStdString();
        ASSERT_TRUE(zeile.endsWith("… gewählt")) << zeile.toStdString();
        // Removes the nine characters of "… gewählt", so that just the shown part of the name is
        // left.
        const QString gezeigt = zeile.mid(anfang).chopped(9);
        // Without a minimum length an empty remainder would pass the next check, since every text
        // starts with the empty string.
        EXPECT_GT(gezeigt.size(), 10);
        EXPECT_TRUE(QString::fromStdString(name).startsWith(gezeigt)) << gezeigt.toStdString();
    }
    EXPECT_TRUE(zeilen[4].isEmpty());
    EXPECT_EQ(box.abgeschnitten, QStringList());
    EXPECT_EQ(DateiLesen(), inhalt);
}
