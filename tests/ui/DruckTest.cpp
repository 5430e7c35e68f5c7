/*
 * Tests what the window hands to the printer and into a PDF, and how it reports failure. DruckTest
 * replaces both print paths: one records the list it gets, the other records the proposed file
 * name and returns a prepared answer. The window still writes the PDF itself, so those tests read
 * the finished file back with pdftotext. Printing is started by Ctrl+P or the context menu, where
 * the observer picks the entry named in menuewahl. Two tests go past the replacements: one opens
 * the real file dialog, the other loads the print module.
 */
#include "Druckwege.h"
#include "Fenster.h"
#include "Vorratsliste.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using kapsolin::Ampelfarbe;

namespace {

// The menu texts exactly as shown: they are compared with the recorded menus and also tell the
// observer which entry to pick.
const QString Drucken = "Vorratsliste drucken…";
const QString AlsPdf = "Vorratsliste als PDF speichern…";

// Five days after the save: Ramipril yellow, Vitamin D3 red, a Windows-1252 name green.
const std::string Daten =
    Datei({"LetztesDatum=05.03.2026", "Medikament1=Ramipril", "Einnahme1=1 tgl.", "Vorrat1=20",
           "Medikament3=Vitamin D3", "Einnahme3=" + Viertel, "Vorrat3=3", "Einnahme4=2 tgl.",
           "Vorrat4=9", "Medikament6=S\xFC\xDFholz", "Einnahme6=" + Halb, "Vorrat6=100"});

// The part of a list row the tests compare. The names, figures and the light are copied out of
// ListenZeile so that expected rows can be written as plain literals.
struct Zeile {
    std::string name, dosis, vorrat, tage, datum;
    Ampelfarbe licht;
};

std::vector<Zeile> Zeilen(const kapsolin::Vorratsliste& liste) {
    std::vector<Zeile> zeilen;
    for (const kapsolin::ListenZeile& z : liste.Zeilen) {
        zeilen.push_back({z.Name, z.Dosis, z.Vorrat, z.Tage, z.Datum, z.Licht});
    }
    return zeilen;
}

// gtest finds this by name and argument type and prints a differing row as text instead of raw
// bytes. The light comes out as its hexadecimal colour value.
void PrintTo(const Zeile& z, std::ostream* aus) {
    *aus << z.name << " | " << z.dosis << " | " << z.vorrat << " | " << z.tage << " | " << z.datum
         << " | " << std::hex << static_cast<std::uint32_t>(z.licht);
}

// Needed by EXPECT_EQ, also for whole vectors of rows. A field added to Zeile has to be added here
// too, or differences in it go unnoticed.
bool operator==(const Zeile& a, const Zeile& b) {
    return a.name == b.name && a.dosis == b.dosis && a.vorrat == b.vorrat && a.tage == b.tage &&
           a.datum == b.datum && a.licht == b.licht;
}

// Five days have passed since the save. Ramipril: 20 - 5 = 15 tablets, 15 days. Vitamin D3: 3 -
// 1.25 = 1.75, shown as 2, but lasting 7 days and therefore red. Süßholz: 100 - 2.5 = 97.5, shown
// as 98, lasting 195 days. Row 4 has a dose and a stock but no name, so it is left out.
const std::vector<Zeile> Gezeigt = {
    {"Ramipril", "1 tgl.", "15", "15", "25.03.2026", Ampelfarbe::clYellow},
    {"Vitamin D3", Viertel, "2", "7", "17.03.2026", Ampelfarbe::clRed},
    {"Süßholz", Halb, "98", "195", "21.09.2026", Ampelfarbe::clGreen},
};

// The PDF's text, every run of white space one blank.
QString PdfText(const QString& pdf) {
    // With -raw the text comes in the order it was drawn, which keeps a table row's cells
    // together; the final "-" sends it to standard output. simplified() then joins lines and
    // columns with single blanks, so the tests can look for a row as one string.
    QProcess pdftotext;
    pdftotext.start(PDFTOTEXT_PROGRAMM, {"-raw", pdf, "-"});
    if (!pdftotext.waitForFinished(30000) || pdftotext.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext failed on " << pdf.toStdString();
    }
    return QString::fromUtf8(pdftotext.readAllStandardOutput()).simplified();
}

} // namespace

class DruckTest : public FensterTest {
protected:
    // The replacements are in place before a test calls Starten(). They read m_druckfehler and
    // m_pdfAntwort when called, so a test can change the answers while the window is open. An
    // empty print error means success, an empty path means the user cancelled.
    DruckTest() {
        m_druckwege.Drucken = [this](QWidget* eltern, const kapsolin::Vorratsliste& liste) {
            // The window must pass itself as the parent, so that a real dialog would belong to it.
            EXPECT_EQ(eltern, m_fenster.get());
            m_gedruckt.push_back(liste);
            return m_druckfehler;
        };
        m_druckwege.PdfDateiWaehlen = [this](QWidget* eltern, const QString& vorschlag,
                                             const std::string&) {
            EXPECT_EQ(eltern, m_fenster.get());
            m_vorschlaege << vorschlag;
            return m_pdfAntwort;
        };
    }

    std::vector<kapsolin::Vorratsliste> m_gedruckt;
    QString m_druckfehler;
    QStringList m_vorschlaege;
    QString m_pdfAntwort;
};

// The focus visits a name field, a stock field, a dose list and a button, since such controls
// handle keys themselves and could swallow the shortcut.
TEST_F(DruckTest, ctrlPHandsThePrinterTheNamedRowsAsTheWindowShowsThem_whereverTheFocusIs) {
    DateiSchreiben(Daten);
    Starten();
    for (QWidget* fokus : std::initializer_list<QWidget*>{
             Name(1), Vorrat(6), Dosis(3), Element<QPushButton>("Button_Bearbeiten")}) {
        SCOPED_TRACE(fokus->objectName().toStdString());
        // Emptied for each focus, so the count of one below belongs to this key press and also
        // catches a shortcut that fires twice.
        m_gedruckt.clear();
        Fokussieren(fokus);
        TasteDruecken(Qt::Key_P, Qt::ControlModifier);

        ASSERT_EQ(m_gedruckt.size(), 1u);
        const kapsolin::Vorratsliste& liste = m_gedruckt[0];
        EXPECT_EQ(liste.Heute, "10.03.2026");
        EXPECT_EQ(liste.Speicherdatum, "05.03.2026");
        EXPECT_TRUE(liste.SpeicherdatumGueltig);
        EXPECT_EQ(liste.TageVergangen, 5);
        EXPECT_FALSE(liste.Ungespeichert);
        EXPECT_EQ(Zeilen(liste), Gezeigt);
    }
    EXPECT_TRUE(m_beobachter.boxen.empty());
    // Printing works from what is shown and must not save on the way.
    EXPECT_EQ(DateiLesen(), Daten);
}

// Follows one window through a chain of edits; later steps rely on the state the earlier ones
// left. Each print is preceded by clearing m_gedruckt, so index 0 is the latest list.
TEST_F(DruckTest, unsavedEditsArePrintedAsShownAndMarked_untilSaved) {
    DateiSchreiben(Daten);
    Starten();
    Klicken("Button_Bearbeiten");
    // 99 tablets at one a day reach 99 days beyond 10.03., to 17.06. Vitamin D3 now counts from
    // the 2 shown on the screen instead of the exact 1.75: 2 / 0.25 = 8 days, which turns its
    // light from red to yellow.
    Eintippen(Vorrat(1), "99");
    Eintippen(Name(2), "Neu");
    TasteDruecken(Qt::Key_P, Qt::ControlModifier);

    ASSERT_EQ(m_gedruckt.size(), 1u);
    EXPECT_TRUE(m_gedruckt[0].Ungespeichert);
    // Every row as a save today would show it: the model's figures for the values on the screen,
    // no day elapsed; a row without a dose has no supply.
    EXPECT_EQ(Zeilen(m_gedruckt[0]),
              (std::vector<Zeile>{
                  {"Ramipril", "1 tgl.", "99", "99", "17.06.2026", Ampelfarbe::clGreen},
                  {"Neu", "wählen", "0", "0", "10.03.2026", Ampelfarbe::clRed},
                  {"Vitamin D3", Viertel, "2", "8", "18.03.2026", Ampelfarbe::clYellow},
                  {"Süßholz", Halb, "98", "196", "22.09.2026", Ampelfarbe::clGreen},
              }));

    // The same on paper, the header saying so; a stock lowered to 5 runs out within the week.
    Eintippen(Vorrat(1), "5");
    // This time the list goes through the PDF, where the light is a word and the tablets to order
    // are spelled out. 31 days at one a day need 31 tablets; with 5 in stock, 26 are missing.
    m_pdfAntwort = m_ordner.filePath("Vorrat.pdf");
    m_beobachter.menuewahl = AlsPdf;
    Rechtsklick(Label("Label1"));
    const QString text = PdfText(m_pdfAntwort);
    EXPECT_TRUE(text.contains("nicht gespeicherte Änderungen")) << text.toStdString();
    EXPECT_TRUE(text.contains("Ramipril 1 tgl. 5 5 15.03.2026 rot, nachbestellen"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("Neu wählen 0 0 10.03.2026 rot, nachbestellen"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("Ramipril: 26 Tabletten fehlen für 31 Tage")) << text.toStdString();
    EXPECT_TRUE(text.contains("Neu: keine Einnahme gewählt")) << text.toStdString();

    // A dose picked back and forth, a field typed back: nothing is unsaved.
    Eintippen(Vorrat(1), "15");
    // Row 2 had no name in the file, so emptying the field restores it. The window is still in
    // edit mode: the mark depends on differing values, not on the mode.
    Eintippen(Name(2), "");
    m_gedruckt.clear();
    TasteDruecken(Qt::Key_P, Qt::ControlModifier);
    ASSERT_EQ(m_gedruckt.size(), 1u);
    EXPECT_FALSE(m_gedruckt[0].Ungespeichert);

    // Another dose alone is an edit too.
    DosisWaehlen(1, 4);
    m_gedruckt.clear();
    TasteDruecken(Qt::Key_P, Qt::ControlModifier);
    ASSERT_EQ(m_gedruckt.size(), 1u);
    EXPECT_TRUE(m_gedruckt[0].Ungespeichert);
    // 15 tablets at two a day last 7.5 days, rounded up to 8, and 8 days is the shortest supply
    // that is still yellow.
    EXPECT_EQ(Zeilen(m_gedruckt[0])[0],
              (Zeile{"Ramipril", "2 tgl.", "15", "8", "18.03.2026", Ampelfarbe::clYellow}));
    // Back to the saved "1 tgl.", so that the moved row is the only change left for the next
    // check.
    DosisWaehlen(1, 3);

    // A moved row is an edit too.
    Fokussieren(Name(3));
    // Vitamin D3 changes places with the nameless row 2. Nameless rows are not printed, so the
    // printed order stays the same and the mark alone tells of the move.
    Klicken("Button_hoch");
    m_gedruckt.clear();
    TasteDruecken(Qt::Key_P, Qt::ControlModifier);
    ASSERT_EQ(m_gedruckt.size(), 1u);
    EXPECT_TRUE(m_gedruckt[0].Ungespeichert);

    // The button saves here, because the window is in edit mode. The assertion after it makes sure
    // the save raised no message before the list is checked as saved.
    Klicken("Button_Bearbeiten");
    ASSERT_TRUE(m_beobachter.boxen.empty());
    m_gedruckt.clear();
    TasteDruecken(Qt::Key_P, Qt::ControlModifier);
    ASSERT_EQ(m_gedruckt.size(), 1u);
    EXPECT_FALSE(m_gedruckt[0].Ungespeichert);
    // Saved today: the quarter tablets are counted again from whole tablets.
    EXPECT_EQ(Zeilen(m_gedruckt[0])[1],
              (Zeile{"Vitamin D3", Viertel, "2", "8", "18.03.2026", Ampelfarbe::clYellow}));
}

// Labels and lights count as free area and open the window's menu; fields, lists and buttons must
// not offer printing in theirs.
TEST_F(DruckTest, theFreeAreasMenuOffersPrintAndPdf_theFieldsKeepTheirOwn) {
    DateiSchreiben(Daten);
    Starten();
    const struct {
        const char* element;
        bool fensterMenue;
    } faelle[] = {
        {"Label1", true},        {"Label_Tage1", true}, {"Shape3", true},       {"Edit_M1", false},
        {"Edit_Vorrat6", false}, {"ListBox_M3", false}, {"Button_Ende", false},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.element);
        m_beobachter.menues.clear();
        Rechtsklick(Element(fall.element));
        // Gives a menu that opens through the event loop time to be recorded; without the wait, a
        // late one would be missed or counted for the next element.
        QTest::qWait(50);
        // The first recorded menu must hold exactly the two entries, in this order. No menu at all
        // counts as "not the window's".
        const bool fensterMenue =
            !m_beobachter.menues.empty() && m_beobachter.menues[0] == QStringList{Drucken, AlsPdf};
        EXPECT_EQ(fensterMenue, fall.fensterMenue);
        for (const QStringList& menue : m_beobachter.menues) {
            EXPECT_EQ(menue.contains(Drucken), fall.fensterMenue);
        }
    }

    m_beobachter.menuewahl = Drucken;
    Rechtsklick(Label("Label1"));
    // menuewahl was not set during the loop, so this single print comes from the entry just
    // picked.
    EXPECT_EQ(m_gedruckt.size(), 1u);
    EXPECT_TRUE(m_vorschlaege.isEmpty());
}

TEST_F(DruckTest, thePdfGoesToTheChosenFile_theDocumentsFolderAndTodayAreProposed) {
    DateiSchreiben(Daten);
    Starten();
    // A fresh account has no documents folder: the home folder is proposed instead.
    const QByteArray heim = qgetenv("HOME");
    // A null byte array records that the variable was not set at all, which differs from being set
    // to an empty text; the end of this block uses it to restore the same state.
    const QByteArray konfiguration = qgetenv("XDG_CONFIG_HOME");
    QTemporaryDir neuesHeim;
    qputenv("HOME", neuesHeim.path().toUtf8());
    // Qt looks up the documents folder through the user's configuration as well as the home
    // folder. Pointing both at the new folder keeps the settings of whoever runs the tests out of
    // the result.
    qputenv("XDG_CONFIG_HOME", neuesHeim.filePath(".config").toUtf8());
    // An empty answer cancels, so both passes of the loop check the proposal without writing a
    // PDF.
    m_pdfAntwort.clear();
    m_beobachter.menuewahl = AlsPdf;
    for (const bool dokumente : {false, true}) {
        SCOPED_TRACE(dokumente);
        if (dokumente) {
            ASSERT_TRUE(QDir(neuesHeim.path()).mkdir("Documents"));
        }
        Rechtsklick(Label("Label_Altdatum"));
        ASSERT_FALSE(m_vorschlaege.isEmpty());
        // takeLast() also removes the proposal. The list is empty again after the loop, and the
        // count of one further down belongs to the PDF that is really written.
        EXPECT_EQ(m_vorschlaege.takeLast(), neuesHeim.path() + (dokumente ? "/Documents" : "") +
                                                "/Kapsolin-Vorrat-2026-03-10.pdf");
    }
    qputenv("HOME", heim);
    konfiguration.isNull() ? qunsetenv("XDG_CONFIG_HOME")
                           : qputenv("XDG_CONFIG_HOME", konfiguration);

    // Blanks and an umlaut in the name check that the path reaches the file and the message
    // unchanged.
    m_pdfAntwort = m_ordner.filePath("Liste für den Arzt.pdf");
    Rechtsklick(Label("Label_Altdatum"));
    ASSERT_EQ(m_vorschlaege.size(), 1);
    // Once written, the message line says where.
    EXPECT_EQ(Label("Label_Mitteilung")->text(), "Vorratsliste gespeichert: " + m_pdfAntwort);
    QFile pdf(m_pdfAntwort);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // A PDF file begins with these five characters, so an empty or half-made file is caught before
    // its text is read.
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    const QString text = PdfText(m_pdfAntwort);
    EXPECT_TRUE(text.startsWith("Medikamentenvorrat Heutiges Datum: 10.03.2026 Speicherdatum: "
                                "05.03.2026 Medikament"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("Süßholz ½ tgl. 98 195 21.09.2026 grün")) << text.toStdString();
    // 31 days at a quarter tablet need 7.75; 1.75 are left, so 6 are missing.
    EXPECT_TRUE(text.contains("Vitamin D3: 6 Tabletten fehlen für 31 Tage")) << text.toStdString();
    EXPECT_FALSE(text.contains("nicht gespeicherte")) << text.toStdString();
    EXPECT_TRUE(m_beobachter.boxen.empty());

    // Cancelled: nothing written, nothing said.
    m_pdfAntwort.clear();
    Rechtsklick(Label("Label1"));
    // The second proposal shows that the question was asked and then cancelled, rather than the
    // menu entry having done nothing.
    EXPECT_EQ(m_vorschlaege.size(), 2);
    EXPECT_TRUE(m_beobachter.boxen.empty());
    // The data file and the PDF written before: cancelling left no further file behind.
    EXPECT_EQ(QDir(m_ordner.path()).entryList(QDir::Files).size(), 2);
}

// A path wider than the window is shortened in its middle: the message keeps its beginning and the
// file's name, and ends before the window's margin.
TEST_F(DruckTest, aLongPdfPathIsShortenedInTheMiddleToEndBeforeTheWindowsMargin) {
    DateiSchreiben(Daten);
    Starten();
    QString ordner = m_ordner.path();
    // Eight nested folders make the path far wider than the window, however short the temporary
    // folder's own path is.
    for (int i = 1; i <= 8; ++i) {
        ordner += QString("/Ordner mit einem recht langen Namen %1").arg(i);
    }
    ASSERT_TRUE(QDir().mkpath(ordner));
    m_pdfAntwort = ordner + "/Liste.pdf";
    m_beobachter.menuewahl = AlsPdf;
    Rechtsklick(Label("Label1"));
    // The shortening concerns the message alone; the file has to be written under its full path.
    ASSERT_TRUE(QFile::exists(m_pdfAntwort));
    EXPECT_TRUE(m_beobachter.boxen.empty());
    const QLabel* mitteilung = Label("Label_Mitteilung");
    const QString text = mitteilung->text();
    EXPECT_TRUE(text.startsWith("Vorratsliste gespeichert: " + m_ordner.path()))
        << text.toStdString();
    EXPECT_TRUE(text.contains("…")) << text.toStdString();
    EXPECT_TRUE(text.endsWith("/Liste.pdf")) << text.toStdString();
    // Measured with the label's own font: the text's right end must leave the margin of 16 pixels
    // free.
    EXPECT_LE(mitteilung->x() + mitteilung->fontMetrics().horizontalAdvance(text),
              m_fenster->width() - 16);
}

TEST_F(DruckTest, whatCannotBePrintedOrWrittenIsSaidInAFehlerBox_theDataFileStays) {
    DateiSchreiben(Daten);
    Starten();
    const struct {
        const char* fall;
        QString druckfehler;
        QString pdf;
        QString wahl;
        QString meldung;
    } faelle[] = {
        {"the printer fails",
         "Der Drucker nahm die Seite nicht an.",
         {},
         Drucken,
         "Die Vorratsliste konnte nicht gedruckt werden\r\nDer Drucker nahm die Seite nicht an."},
        {"the PDF onto the data file",
         {},
         IniPfad(),
         AlsPdf,
         "Die Vorratsliste konnte nicht gespeichert werden\r\nDas ist die Datendatei Kapsolin.ini; "
         "sie wird nicht überschrieben."},
        {"the PDF into a folder that is not there",
         {},
         m_ordner.filePath("fehlt/Vorrat.pdf"),
         AlsPdf,
         "Die Vorratsliste konnte nicht gespeichert werden\r\n"},
    };
    // All cases run in one window, so a failure must not keep the next attempt from working. Each
    // case sets both answers, and the menu entry decides which one is used.
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.fall);
        m_beobachter.boxen.clear();
        m_druckfehler = fall.druckfehler;
        m_pdfAntwort = fall.pdf;
        m_beobachter.menuewahl = fall.wahl;
        Rechtsklick(Label("Label1"));
        ASSERT_EQ(m_beobachter.boxen.size(), 1u);
        EXPECT_EQ(m_beobachter.boxen[0].titel, "Fehler");
        // Compared by its beginning, because the missing folder's message continues with a reason
        // the table does not spell out.
        EXPECT_TRUE(m_beobachter.boxen[0].text.startsWith(fall.meldung))
            << m_beobachter.boxen[0].text.toStdString();
        EXPECT_EQ(DateiLesen(), Daten);
    }
    // The missing folder must not have been created by the attempt either.
    EXPECT_FALSE(QFile::exists(m_ordner.filePath("fehlt")));
}

// The system's file dialog refuses the program's own files when they are chosen, before Qt could
// ask whether to replace one; the user stays in the dialog and may choose again.
TEST_F(DruckTest, theFileDialogRefusesTheProgramsOwnFilesBeforeAskingToReplaceThem) {
    DateiSchreiben(Daten);
    const QString sperre = IniPfad() + ".lock";
    QFile vermerk(sperre);
    // The lock file is made by hand so that both names exist. A Qt save dialog asks before
    // replacing an existing file, and the refusal has to come before that question.
    ASSERT_TRUE(vermerk.open(QIODevice::WriteOnly));
    vermerk.write("1\nkapsolin\nrechner\n");
    vermerk.close();
    const struct {
        const char* fall;
        QString gewaehlt;
        QString grund;
    } faelle[] = {
        {"the data file", IniPfad(),
         "Das ist die Datendatei Kapsolin.ini; sie wird nicht "
         "überschrieben."},
        {"its lock", sperre,
         "Das ist die Sperrdatei von Kapsolin.ini; sie wird nicht überschrieben."},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.fall);
        m_beobachter.boxen.clear();
        // Chosen by the test itself: the box that follows must be left to the observer, which then
        // closes the dialog too.
        QTimer::singleShot(0, [&fall] {
            // The call below blocks in the dialog's own event loop, so the timer set beforehand is
            // what reaches the open dialog. The assertions leave just this function; the checks
            // after the dialog still run.
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            // Qt's own name for the file name field in its built-in dialog; a native dialog would
            // have no such child.
            auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(name, nullptr);
            name->setText(fall.gewaehlt);
            QTest::keyClick(name, Qt::Key_Return);
        });
        // The real print path, not the fixture's replacement. It is given the data file's path and
        // derives from it which files to refuse. The result is empty because the dialog ends
        // without an accepted file.
        const QString gewaehlt = SystemDruckwege().PdfDateiWaehlen(
            nullptr, m_ordner.filePath("Vorrat.pdf"), IniPfad().toStdString());
        EXPECT_TRUE(gewaehlt.isEmpty()) << gewaehlt.toStdString();
        ASSERT_EQ(m_beobachter.boxen.size(), 1u);
        EXPECT_TRUE(m_beobachter.boxen[0].text.startsWith(
            "Die Vorratsliste kann dort nicht gespeichert werden\r\n" + fall.grund))
            << m_beobachter.boxen[0].text.toStdString();
    }
    EXPECT_EQ(DateiLesen(), Daten);
    // Opened again for reading: the lock file must still hold the three lines written above.
    EXPECT_TRUE(vermerk.open(QIODevice::ReadOnly));
    EXPECT_EQ(vermerk.readAll(), "1\nkapsolin\nrechner\n");
}

TEST_F(DruckTest, aFileUnreadableAtStartIsNotPrintedAsAnEmptyList) {
    // A folder in the data file's place exists but cannot be read as a file, which works as a read
    // error for any user, root included.
    ASSERT_TRUE(QDir(m_ordner.path()).mkdir("Kapsolin.ini"));
    Starten();
    // The failed start has reported itself once already; that box is cleared before the menu
    // entries are tried.
    ASSERT_EQ(m_beobachter.boxen.size(), 1u);
    m_pdfAntwort = m_ordner.filePath("Vorrat.pdf");
    for (const QString& wahl : {Drucken, AlsPdf}) {
        SCOPED_TRACE(wahl.toStdString());
        m_beobachter.boxen.clear();
        m_beobachter.menuewahl = wahl;
        Rechtsklick(Label("Label1"));
        ASSERT_EQ(m_beobachter.boxen.size(), 1u);
        EXPECT_TRUE(m_beobachter.boxen[0].text.startsWith(
            "Kapsolin.ini konnte beim Start nicht gelesen werden."));
    }
    // Both ways stop before the printer or the question for a file name, so the user is not asked
    // for a name that would then be useless.
    EXPECT_TRUE(m_gedruckt.empty());
    EXPECT_TRUE(m_vorschlaege.isEmpty());
}

// The program's own print path finds the print dialog's module beside it, as it would installed.
TEST(Druckmodul, isFoundAndExportsTheDialog) {
    // Filled with the reason when loading fails, and printed with the failure.
    QString grund;
    EXPECT_NE(DruckmodulLaden(grund), nullptr) << grund.toStdString();
}
