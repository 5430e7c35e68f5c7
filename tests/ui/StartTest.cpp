/*
 * Starts the main window on a prepared data file and checks what the user sees: message boxes, the
 * ten medication rows, the eleven lights, the date labels and the edit button. A test writes the
 * file, starts the window through the fixture and then reads widgets back by name or row number,
 * while m_beobachter collects the boxes, menus and dialogs that appear. The file must therefore be
 * in place before the start. Expected figures assume that today is 10.03.2026, so changing that
 * date would shift the day counts and run-out dates.
 */
#include "Fenster.h"
#include "Systemfehler.h"
#include "TestHilfen.h"
#include "Zahlplatz.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <sys/stat.h>

using kapsolin::Ampelfarbe;

namespace {

// Also serves in the table of unreadable files, where a comparison with this text separates the
// first-use cases from the refused ones.
const QString NichtGefunden = "Kapsolin.ini nicht gefunden\r\nBitte Daten eingeben und speichern";

// Checks one recorded box completely, so a changed title, an extra button or an added icon fails
// as surely as a wrong text. Callers first assert that a box exists, because indexing an empty
// list would be undefined behaviour.
void ErwarteFehlerbox(const GezeigteBox& box, const QString& text) {
    EXPECT_EQ(box.titel, "Fehler");
    EXPECT_EQ(box.text, text);
    EXPECT_EQ(box.knoepfe, 1);
    EXPECT_TRUE(box.nurOk);
    EXPECT_TRUE(box.ohneSymbol);
}

} // namespace

// No data file exists here. The start must explain this once, open directly in edit mode with
// "Speichern" on the button, and leave the disk untouched until the user saves.
TEST_F(FensterTest, startWithoutDataFileShowsOneBoxThenTheFirstUseState) {
    Starten();
    ASSERT_EQ(m_beobachter.boxen.size(), 1u);
    ErwarteFehlerbox(m_beobachter.boxen[0], NichtGefunden);

    EXPECT_EQ(Label("Label_Datum")->text(), "10.03.2026");
    EXPECT_EQ(Label("Label_Altdatum")->text(), "noch keines");
    EXPECT_EQ(Label("Label_Tage")->text(), "0");
    // On first use a row shows question marks and a green light, and no dose is selected at all,
    // not even "wählen". This differs from an existing but empty file, where the rows stay unlit
    // and "wählen" is selected.
    for (int i = 1; i <= kapsolin::AnzahlZeilen; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Tage(i)->text(), "???");
        EXPECT_EQ(Datum(i)->text(), "???");
        EXPECT_EQ(Licht(i)->Fuellfarbe(), Ampelfarbe::clGreen);
        EXPECT_TRUE(Name(i)->text().isEmpty());
        EXPECT_TRUE(Vorrat(i)->text().isEmpty());
        EXPECT_TRUE(Dosis(i)->selectedItems().isEmpty());
    }
    EXPECT_EQ(Licht(11)->Fuellfarbe(), Ampelfarbe::clGreen);
    EXPECT_TRUE(Bearbeitbar());
    QLabel* mitteilung = Label("Label_Mitteilung");
    EXPECT_EQ(mitteilung->text(), "noch keine Daten vorhanden, bitte eingeben und speichern");
    EXPECT_EQ(mitteilung->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    // isHidden reports the label's own hidden flag, so the result doesn't depend on whether the
    // parent window is on screen.
    EXPECT_TRUE(Label("Label_Speichermitteilung")->isHidden());
    EXPECT_EQ(Element("Panel_Speichern")->palette().color(QPalette::Window), QColor(0, 255, 0));
    EXPECT_EQ(Element<QPushButton>("Button_Bearbeiten")->text(), "Speichern");
    // Starting alone must not create the file, otherwise the next start would no longer count as
    // first use.
    EXPECT_FALSE(QFile::exists(IniPfad()));
}

TEST_F(FensterTest, startWithDataFileShowsTheSupplyAsOfToday) {
    // Saved five days ago; a half and a quarter tablet make the save interval 4.
    DateiSchreiben(
        Datei({"LetztesDatum=05.03.2026", "Medikament1=Ramipril", "Einnahme1=1 tgl.", "Vorrat1=20",
               "Medikament3=Vitamin D3", "Einnahme3=" + Viertel, "Vorrat3=3",
               "Medikament4=Magnesium", "Einnahme4=" + Halb, "Vorrat4=100", "Medikament6=Alt",
               "Einnahme6=1 Tgl.", "Vorrat6=30", "Einnahme7=2 tgl.", "Vorrat7=9"}));
    Starten();
    EXPECT_TRUE(m_beobachter.boxen.empty());

    // Each row works from the unrounded stock. Row 3 starts with 3 tablets and uses 5 times a
    // quarter, leaving 1.75: shown as 2, but lasting 7 days, to 17.03. Row 4 goes from 100 to
    // 97.5, shown as 98, and lasts 195 days. Computing the days from the displayed number would
    // give 8 and 196 instead.
    const struct {
        int zeile;
        QString name, dosis, vorrat, tage, datum;
        Ampelfarbe licht;
    } faelle[] = {
        {1, "Ramipril", "1 tgl.", "15", "15", "25.03.2026", Ampelfarbe::clYellow},
        {2, "", "wählen", "", "???", "???", Ampelfarbe::clDefault},
        {3, "Vitamin D3", "¼ tgl.", "2", "7", "17.03.2026", Ampelfarbe::clRed},
        {4, "Magnesium", "½ tgl.", "98", "195", "21.09.2026", Ampelfarbe::clGreen},
        // A saved dose that is none of the six shows "wählen" and counts as no dose.
        {6, "Alt", "wählen", "0", "0", "10.03.2026", Ampelfarbe::clRed},
        // A row without a name keeps what its fields held; only its light changes.
        {7, "", "2 tgl.", "9", "???", "???", Ampelfarbe::clDefault},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.zeile);
        EXPECT_EQ(Name(fall.zeile)->text(), fall.name);
        EXPECT_EQ(GewaehlteDosis(fall.zeile), fall.dosis);
        EXPECT_EQ(Vorrat(fall.zeile)->text(), fall.vorrat);
        EXPECT_EQ(Tage(fall.zeile)->text(), fall.tage);
        EXPECT_EQ(Datum(fall.zeile)->text(), fall.datum);
        EXPECT_EQ(Licht(fall.zeile)->Fuellfarbe(), fall.licht);
    }
    EXPECT_EQ(Label("Label_Datum")->text(), "10.03.2026");
    EXPECT_EQ(Label("Label_Altdatum")->text(), "05.03.2026");
    EXPECT_EQ(Label("Label_Tage")->text(), "5");
    EXPECT_EQ(Licht(11)->Fuellfarbe(), Ampelfarbe::clRed);
    // With a save interval of 4 days and 5 days elapsed, the next good moment is day 8, which is 3
    // days away.
    EXPECT_EQ(Label("Label_Speichermitteilung")->text(), "(optimaler Zeitpunkt: in 3 Tagen)");
    EXPECT_FALSE(Label("Label_Speichermitteilung")->isHidden());
    EXPECT_EQ(Label("Label_Mitteilung")->text(), "zum Ändern den Bearbeiten-Button drücken");
    EXPECT_EQ(Element<QPushButton>("Button_Bearbeiten")->text(), "Bearbeiten");
    for (int i = 1; i <= kapsolin::AnzahlZeilen; ++i) {
        // Rows are read-only until the edit button is pressed, unlike the refused files further
        // down, where the fields are disabled altogether.
        EXPECT_TRUE(Name(i)->isReadOnly());
        EXPECT_TRUE(Vorrat(i)->isReadOnly());
    }
    // Focus arrives through the event loop after the window is shown, so this waits for it instead
    // of checking at once.
    EXPECT_TRUE(QTest::qWaitFor([this] { return Element("Button_Bearbeiten")->hasFocus(); }));
    // Reading deducts on screen only: the file changes with the next save.
    EXPECT_EQ(DateiLesen()->substr(0, 23), "LetztesDatum=05.03.2026");
}

// An empty file is still an existing file: no box appears and the window opens in its normal
// state, not in first-use mode. The old date is blank rather than "noch keines".
TEST_F(FensterTest, startWithEmptyDataFileShowsTenEmptyRows) {
    DateiSchreiben("");
    Starten();
    EXPECT_TRUE(m_beobachter.boxen.empty());
    for (int i = 1; i <= 11; ++i) {
        SCOPED_TRACE(i);
        // Light 11 belongs to the save reminder, not to a medication row, so it is green while the
        // ten row lights stay unlit.
        EXPECT_EQ(Licht(i)->Fuellfarbe(), i == 11 ? Ampelfarbe::clGreen : Ampelfarbe::clDefault);
    }
    for (int i = 1; i <= kapsolin::AnzahlZeilen; ++i) {
        EXPECT_EQ(GewaehlteDosis(i), "wählen");
    }
    EXPECT_EQ(Label("Label_Altdatum")->text(), "");
    EXPECT_EQ(Element<QPushButton>("Button_Bearbeiten")->text(), "Bearbeiten");
}

TEST_F(FensterTest, startUpRunsOnceWhateverActivatesTheWindowLater) {
    Starten();
    ASSERT_EQ(m_beobachter.boxen.size(), 1u);
    // The typed name marks the current state. If the start-up ran again, it would show a second
    // box or reset this field.
    Eintippen(Name(1), "Getippt");

    // A second window takes the activation away, then the main window is minimised, restored and
    // activated again. This covers both ways in which a window gets activated after its first
    // appearance.
    QWidget anderes;
    anderes.show();
    anderes.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&anderes));
    m_fenster->showMinimized();
    m_fenster->showNormal();
    m_fenster->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_fenster.get()));
    // Gives work queued by the activation time to run, so that a late second start-up would be
    // noticed by the checks below.
    QTest::qWait(50);

    EXPECT_EQ(m_beobachter.boxen.size(), 1u);
    EXPECT_EQ(Name(1)->text(), "Getippt");
    EXPECT_EQ(Element<QPushButton>("Button_Bearbeiten")->text(), "Speichern");
}

// Without a usable date the elapsed days are unknown, so the stock stays as saved and the day
// count shows 0. The cases are a day that doesn't exist, a word instead of a date, and no date
// line at all.
TEST_F(FensterTest, unknownSavingDateDeductsNothingAndSaysSo) {
    const QString text =
        "Kein gültiges Speicherdatum in Kapsolin.ini\r\nDie Vorräte wurden nicht angepasst.";
    const struct {
        std::string datumszeilen;
        std::string vorrat; // as the file holds it, shown as its number
        QString angezeigt;
    } faelle[] = {
        {"LetztesDatum=31.02.2026\r\n", "20", "20"},
        {"LetztesDatum=gestern\r\n", "+35", "35"},
        {"", " 007", "7"},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.datumszeilen);
        // The list of boxes outlives each window, so it is emptied before every case to keep the
        // count of one meaningful.
        m_beobachter.boxen.clear();
        DateiSchreiben(fall.datumszeilen + Datei({"Medikament1=Ramipril", "Einnahme1=1 tgl.",
                                                  "Vorrat1=" + fall.vorrat}));
        Starten();
        ASSERT_EQ(m_beobachter.boxen.size(), 1u);
        ErwarteFehlerbox(m_beobachter.boxen[0], text);
        // The stock is read as a number and shown in plain form, so "+35" becomes 35 and " 007"
        // becomes 7. At one tablet a day the same figure is also the number of days left.
        EXPECT_EQ(Vorrat(1)->text(), fall.angezeigt);
        EXPECT_EQ(Tage(1)->text(), fall.angezeigt);
        EXPECT_EQ(Label("Label_Tage")->text(), "0");
        Beenden();
    }
}

TEST_F(FensterTest, aDoseInARowWithoutANameStillDecidesTheSaveInterval) {
    // Five days after the save; only the unnamed row 2 takes halves: interval 2, one day to go.
    DateiSchreiben(Datei({"LetztesDatum=05.03.2026", "Medikament1=Ramipril", "Einnahme1=1 tgl.",
                          "Vorrat1=20", "Einnahme2=" + Halb, "Vorrat2=10"}));
    Starten();
    EXPECT_EQ(GewaehlteDosis(2), "½ tgl.");
    EXPECT_EQ(Label("Label_Tage")->text(), "5");
    EXPECT_EQ(Licht(11)->Fuellfarbe(), Ampelfarbe::clRed);
    // The halves give an interval of 2 days. After 5 days the next multiple is 6, one day ahead,
    // hence "morgen".
    EXPECT_EQ(Label("Label_Speichermitteilung")->text(), "(optimaler Zeitpunkt: morgen)");
}

// The broken date matters only if there is a named medication to deduct from. The dose and stock
// here have no name, so no box appears.
TEST_F(FensterTest, unknownSavingDateWithoutAnyRowIsNoError) {
    DateiSchreiben(Datei({"LetztesDatum=kaputt", "Einnahme1=1 tgl.", "Vorrat1=20"}));
    Starten();
    EXPECT_TRUE(m_beobachter.boxen.empty());
}

// Only a missing file means first use. Any other file that cannot be read is reported and never
// overwritten, so the medications it may hold are not lost by the next save.
TEST_F(FensterTest, badDataFilesAreReportedAndNeverOverwritten) {
    namespace fs = std::filesystem;
    using kapsolin::test::AlsGewoehnlicherBenutzer;
    const QString NichtGelesen = "Kapsolin.ini konnte nicht gelesen werden\r\n";
    // The content is valid, so in the cases that use it only the failing access or the size can be
    // the reason for the refusal.
    const std::string Gueltig = Datei(
        {"LetztesDatum=05.03.2026", "Medikament1=Ramipril", "Einnahme1=1 tgl.", "Vorrat1=20"});
    const struct {
        const char* name;
        std::function<void(const fs::path&)> anlegen;
        bool lesefehlerNach12Bytes;
        // For the first-use cases this is the whole box text. For refused files it is only the
        // beginning, since the path follows it.
        QString box;
        bool ungelesen = false; // refused before a byte is read
    } faelle[] = {
        {"missing", [](const fs::path&) {}, false, NichtGefunden},
        {"dangling link", [](const fs::path& p) { fs::create_symlink("ziel.ini", p); }, false,
         NichtGefunden},
        {"mode 000",
         [&](const fs::path& p) {
             // The content has to be written before the permissions are removed, as an ordinary
             // user couldn't open the file for writing afterwards.
             kapsolin::test::DateiSchreiben(p, Gueltig);
             fs::permissions(p, fs::perms::none);
         },
         false, NichtGelesen + "Keine Berechtigung"},
        {"mode 0200",
         [&](const fs::path& p) {
             // Write-only access is the telling case: saving would be permitted although reading
             // is not, so the file must be protected by the window's own refusal.
             kapsolin::test::DateiSchreiben(p, Gueltig);
             fs::permissions(p, fs::perms::owner_write);
         },
         false, NichtGelesen + "Keine Berechtigung"},
        {"folder", [](const fs::path& p) { fs::create_directory(p); }, false,
         NichtGelesen + "Kapsolin.ini ist ein Ordner"},
        {"named pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0666), 0); }, false,
         NichtGelesen + "Kapsolin.ini ist keine normale Datei"},
        {"link to a character device",
         [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, false,
         NichtGelesen + "Kapsolin.ini ist keine normale Datei"},
        {"read failure mid-file",
         [&](const fs::path& p) { kapsolin::test::DateiSchreiben(p, Gueltig); }, true,
         NichtGelesen + "Ein-/Ausgabefehler"},
        {"just over 1 MiB",
         [&](const fs::path& p) {
             // Pads the valid text to 1048577 bytes, one byte above 1 MiB, to test the limit right
             // at its edge.
             kapsolin::test::DateiSchreiben(
                 p, Gueltig + std::string((1 << 20) + 1 - Gueltig.size(), 'x'));
         },
         false, NichtGelesen + "Kapsolin.ini ist zu groß für eine Kapsolin-Datei", true},
        {"sparse 2 GiB",
         [&](const fs::path& p) {
             kapsolin::test::DateiSchreiben(p, Gueltig);
             // Growing the file this way sets its size to 2147483648 bytes, one more than a signed
             // 32-bit integer can hold, without writing that much data.
             fs::resize_file(p, std::uintmax_t{2} << 30);
         },
         false, NichtGelesen + "Kapsolin.ini ist zu groß für eine Kapsolin-Datei", true},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        QTemporaryDir eigenerOrdner;
        const fs::path pfad = fs::path(eigenerOrdner.filePath("Kapsolin.ini").toStdString());
        fall.anlegen(pfad);
        // Records the folder after the case has been set up, so the comparison at the end reveals
        // anything the window itself changed or added.
        const auto vorher = kapsolin::test::Bestand(eigenerOrdner.path().toStdString());
        m_beobachter.boxen.clear();
        {
            // Root bypasses permission bits, which would make the two mode cases readable. The
            // guard therefore spans the window's whole life, from creation to Beenden, and ends
            // before the folder is compared.
            const AlsGewoehnlicherBenutzer gast(eigenerOrdner.path().toStdString());
            std::optional<kapsolin::test::AufrufeErsetzt> lesefehler;
            const auto gelesen = std::make_shared<std::size_t>(0);
            if (fall.lesefehlerNach12Bytes) {
                // Twelve bytes are just the word "LetztesDatum", so the read breaks off in the
                // middle of the first line. A partial result must not be taken for a short file.
                lesefehler.emplace(kapsolin::test::LesenBricht(12, EIO));
            } else {
                lesefehler.emplace(kapsolin::test::LesenGezaehlt(gelesen));
            }
            ErzeugenIn(eigenerOrdner.path());
            m_fenster->show();
            ASSERT_TRUE(QTest::qWaitFor([this] { return !m_beobachter.boxen.empty(); }));
            // Normal reading is restored before the later steps, because the saved file is read
            // back further down.
            lesefehler.reset();
            ASSERT_EQ(m_beobachter.boxen.size(), 1u);
            const bool ersteBenutzung = fall.box == NichtGefunden;
            if (ersteBenutzung) {
                ErwarteFehlerbox(m_beobachter.boxen[0], fall.box);
            } else {
                // The file's path follows, as the companion gives it, in lines that fit the box.
                const QString gezeigt = m_beobachter.boxen[0].text;
                EXPECT_TRUE(gezeigt.startsWith(fall.box + "\r\n")) << gezeigt.toStdString();
                // Skips the text and its two-character line end, then removes the breaks inserted
                // to fit the path into the box. What remains must be the complete path.
                EXPECT_EQ(gezeigt.mid(fall.box.size() + 2).remove('\n'),
                          QDir::toNativeSeparators(QString::fromStdString(pfad.string())));
                ErwarteFehlerbox(m_beobachter.boxen[0], gezeigt);
                EXPECT_EQ(Label("Label_Altdatum")->text(), "unbekannt");
                EXPECT_EQ(Label("Label_Tage")->text(), "unbekannt");
            }
            if (fall.ungelesen) {
                EXPECT_EQ(*gelesen, 0u);
            }

            if (ersteBenutzung) {
                EXPECT_EQ(Element<QPushButton>("Button_Bearbeiten")->text(), "Speichern");
                EXPECT_TRUE(Bearbeitbar());
                Eintippen(Name(1), "Neu");
                DosisWaehlen(1, 3);
                Eintippen(Vorrat(1), "5");
                Klicken("Button_Bearbeiten");
                EXPECT_EQ(m_beobachter.boxen.size(), 1u);
                // Saving must work at once in the first-use cases. For the dangling link the
                // content is read through the same path, so the test doesn't depend on whether the
                // link was followed or replaced.
                EXPECT_EQ(kapsolin::test::DateiLesen(pfad),
                          Datei({"LetztesDatum=10.03.2026", "Medikament1=Neu", "Einnahme1=1 tgl.",
                                 "Vorrat1=5"}));
            } else {
                // Nothing typed could be saved: nothing offers editing, and the line says why.
                for (int i = 1; i <= kapsolin::AnzahlZeilen; ++i) {
                    SCOPED_TRACE(i);
                    EXPECT_FALSE(Name(i)->isEnabled());
                    EXPECT_FALSE(Dosis(i)->isEnabled());
                    EXPECT_FALSE(Vorrat(i)->isEnabled());
                }
                // No light is lit: green would read as "all fine".
                for (int i = 1; i <= 11; ++i) {
                    EXPECT_EQ(Licht(i)->Fuellfarbe(), Ampelfarbe::clDefault) << i;
                }
                for (const char* knopf : {"Button_Bearbeiten", "Button_hoch", "Button_runter"}) {
                    EXPECT_FALSE(Element(knopf)->isEnabled()) << knopf;
                }
                EXPECT_TRUE(Element("Button_Ende")->isEnabled());
                // Closing is the only button still offered, so the focus has to rest there for
                // keyboard users.
                EXPECT_EQ(m_fenster->focusWidget(), Element("Button_Ende"));
                QLabel* mitteilung = Label("Label_Mitteilung");
                EXPECT_EQ(mitteilung->text(), "Bearbeiten nicht möglich, weil Kapsolin.ini beim "
                                              "Start nicht gelesen werden konnte.");
                EXPECT_EQ(mitteilung->palette().color(QPalette::WindowText), QColor(255, 0, 0));
                EXPECT_TRUE(Label("Label_Speichermitteilung")->isHidden());
                // Neither the button, nor an arrow, nor the pack entry of the stock's menu.
                Klicken("Button_Bearbeiten");
                Klicken("Button_hoch");
                m_beobachter.menuewahl = "Packung hinzufügen…";
                Rechtsklick(Vorrat(1));
                QTest::qWait(50);
                EXPECT_TRUE(m_beobachter.menues.empty());
                EXPECT_TRUE(m_beobachter.dialoge.empty());
                EXPECT_EQ(m_beobachter.boxen.size(), 1u);
                EXPECT_EQ(Element<QPushButton>("Button_Bearbeiten")->text(), "Bearbeiten");
            }
            Beenden();
        }
        // Refused files must leave the folder exactly as it was. First-use cases are exempt
        // because they have just saved a new file.
        if (fall.box != NichtGefunden) {
            EXPECT_EQ(kapsolin::test::Bestand(eigenerOrdner.path().toStdString()), vorher);
        }
    }
}

// Figures of any size are shown whole, never with their leading digits cut off at the label's or
// the field's edge. Measured before: 3999999996 days showed as "99996", a stock of 99999999 with
// its last digit hidden.
TEST_F(FensterTest, hugeFiguresAreShownWhole) {
    // The saved date is today, so nothing is deducted and the stocks appear as written. 999999999
    // tablets at a quarter a day last 3999999996 days, beyond the signed 32-bit range, while rows
    // 2 and 3 sit close to and exactly on the limits of that range.
    DateiSchreiben(
        Datei({"LetztesDatum=10.03.2026", "Medikament1=Riesig", "Einnahme1=" + Viertel,
               "Vorrat1=999999999", "Medikament2=Grenze", "Einnahme2=1 tgl.", "Vorrat2=2147483600",
               "Medikament3=Minus", "Einnahme3=1 tgl.", "Vorrat3=-2147483648", "Medikament4=Acht",
               "Einnahme4=1 tgl.", "Vorrat4=99999999", "Medikament5=Normal", "Einnahme5=1 tgl.",
               "Vorrat5=20"}));
    Starten();
    const struct {
        int zeile;
        // Run-out dates outside the years 1 to 9999 are replaced by words, as the day counts in
        // rows 1 to 4 lead far past those years.
        QString vorrat, tage, datum;
    } faelle[] = {
        {1, "999999999", "3999999996", "nach 9999"},
        {2, "2147483600", "2147483600", "nach 9999"},
        {3, "-2147483648", "-2147483648", "vor 0001"},
        {4, "99999999", "99999999", "nach 9999"},
        {5, "20", "20", "30.03.2026"},
    };
    const auto pruefen = [this](int zeile, const QString& vorrat, const QString& tage) {
        SCOPED_TRACE(zeile);
        QLabel* label = Tage(zeile);
        EXPECT_EQ(label->text(), tage);
        // The text must fit the label's inner width, and the next check keeps the font from
        // shrinking below the smallest permitted size to achieve that.
        EXPECT_LE(label->fontMetrics().horizontalAdvance(tage), label->contentsRect().width());
        EXPECT_GE(label->font().pixelSize(), KleinsteZahlPixel);
        // Right-aligned under its heading, clear of the stock field.
        EXPECT_EQ(label->geometry().right(), zeile == 1 ? 543 : 545);
        EXPECT_GT(label->x(), Vorrat(zeile)->geometry().right() + 1);
        QLineEdit* feld = Vorrat(zeile);
        EXPECT_EQ(feld->text(), vorrat);
        // Fusion's frame takes one pixel on either side, QLineEdit's own margin two.
        EXPECT_LE(feld->fontMetrics().horizontalAdvance(vorrat), feld->width() - 6);
        EXPECT_GE(feld->font().pixelSize(), KleinsteZahlPixel);
    };
    for (const auto& fall : faelle) {
        pruefen(fall.zeile, fall.vorrat, fall.tage);
        EXPECT_EQ(Datum(fall.zeile)->text(), fall.datum);
    }
    // A figure that fits keeps the design's label and font, also where a wide one stood before.
    const QRect entwurf(506, 213, 40, 18);
    EXPECT_EQ(Tage(5)->geometry(), entwurf);
    EXPECT_EQ(Tage(5)->font().pixelSize(), 16);
    EXPECT_EQ(Vorrat(5)->font().pixelSize(), 16);
    // The focused field determines which row the arrow moves. Row 4 changes places with row 5, so
    // the wide figure arrives in a label of normal size and the 20 arrives in one that had been
    // adjusted.
    Fokussieren(Name(4));
    Klicken("Button_runter");
    pruefen(5, "99999999", "99999999");
    // Row 4 must return to the design's geometry and font size, which fails if the adjustment for
    // the wide figure is left behind.
    EXPECT_EQ(Tage(4)->geometry(), QRect(506, 181, 40, 18));
    EXPECT_EQ(Tage(4)->font().pixelSize(), 16);
    EXPECT_EQ(Vorrat(4)->font().pixelSize(), 16);
}
