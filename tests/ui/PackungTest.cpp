/*
 * Drives the menu entry and the dialog that add a pack of tablets to a row's stock. The window
 * tests write a file, start the window, right-click a stock field and let `m_beobachter` pick the
 * entry and answer the dialog; then they compare its recordings of menus, dialogs and boxes, the
 * fields and the file. Choice and answers must be set before the click, and loops clear the
 * recordings so that a count belongs to one case. The dialog tests work on a PackungDialog of
 * their own and send it keys directly.
 */
#include "Fenster.h"
#include "PackungDialog.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QScreen>
#include <QTest>

using kapsolin::Ampelfarbe;

namespace {

// Serves both as the choice handed to the recorder and as the text expected in the menu, so the
// ellipsis has to be the single character, not three dots.
const QString Eintrag = "Packung hinzufügen…";
// Qt's own entries of a writable field's menu, in German whatever the session's language.
const QStringList Feldmenue = {"&Rückgängig\tStrg+Z",    "Wieder&herstellen\tStrg+Y",
                               "&Ausschneiden\tStrg+X",  "&Kopieren\tStrg+C",
                               "Einf&ügen\tStrg+V",      "Löschen",
                               "Alles auswählen\tStrg+A"};

} // namespace

class PackungTest : public FensterTest {
protected:
    // The mode is read from the button's caption: while the list can be edited, the same button is
    // the one that saves.
    bool ImBearbeitungsmodus() const {
        return Element<QPushButton>("Button_Bearbeiten")->text() == "Speichern";
    }
    // Right-clicks the row's stock field and picks the entry; the dialog gets `antworten`.
    void PackungHinzufuegen(int zeile, std::deque<DialogAntwort> antworten) {
        // Choice and answers are set first, because menu and dialog are dealt with during the
        // right click: the tests check the outcome straight after this call. Assigning replaces
        // what an earlier call left over, such as an answer to a dialog that never opened.
        m_beobachter.menuewahl = Eintrag;
        m_beobachter.antworten = std::move(antworten);
        Rechtsklick(Vorrat(zeile));
    }
};

TEST_F(PackungTest, aPackAddsToTheShownStockAndEntersEditMode) {
    // "Today" is 10.03.2026 in these tests. The last case was saved on 28.02.2026, ten days
    // earlier, so one tablet a day turns 5 into -5 at the start, and a pack of 100000 makes it
    // 99995.
    const struct {
        const char* datum;
        const char* vorrat; // in the file
        QString angezeigt;  // after the deduction at start
        const char* tabletten;
        QString summe;
    } faelle[] = {
        {"10.03.2026", "20", "20", "50", "70"},
        {"10.03.2026", "0", "0", "30", "30"},
        // Ten days away with five tablets left: the pack first fills the gap.
        {"28.02.2026", "5", "-5", "100000", "99995"},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.tabletten);
        // The recorder outlives the single case, and the sizes asserted below are meant for one
        // case alone.
        m_beobachter.boxen.clear();
        m_beobachter.menues.clear();
        m_beobachter.dialoge.clear();
        DateiSchreiben(Datei({std::string("LetztesDatum=") + fall.datum, "Medikament3=Ramipril",
                              "Einnahme3=1 tgl.", std::string("Vorrat3=") + fall.vorrat}));
        Starten();
        ASSERT_EQ(Vorrat(3)->text(), fall.angezeigt);
        // Kept from before the pack is added, to show later that these three stay as they were
        // until the save.
        const QString tage = Tage(3)->text(), datum = Datum(3)->text();
        const Ampelfarbe licht = Licht(3)->Fuellfarbe();

        PackungHinzufuegen(3, {{fall.tabletten, Qt::Key_Return}});

        // Asserted because the next lines access the first element.
        ASSERT_EQ(m_beobachter.menues.size(), 1u);
        EXPECT_EQ(m_beobachter.menues[0].value(0), Eintrag);
        // The field's usual entries follow.
        EXPECT_GT(m_beobachter.menues[0].size(), 1);
        ASSERT_EQ(m_beobachter.dialoge.size(), 1u);
        EXPECT_EQ(m_beobachter.dialoge[0].titel, "Packung hinzufügen");
        EXPECT_EQ(m_beobachter.dialoge[0].texte,
                  (QStringList{"Wie viele Tabletten kommen zu Ramipril dazu?",
                               "Erlaubt sind 1 bis 100000 Tabletten."}));
        EXPECT_EQ(m_beobachter.dialoge[0].knoepfe, (QStringList{"OK", "Abbrechen"}));
        EXPECT_TRUE(m_beobachter.boxen.empty());
        EXPECT_EQ(Vorrat(3)->text(), fall.summe);
        EXPECT_TRUE(ImBearbeitungsmodus());
        EXPECT_TRUE(Bearbeitbar());
        // Days, date and light follow only with the save.
        EXPECT_EQ(Tage(3)->text(), tage);
        EXPECT_EQ(Datum(3)->text(), datum);
        EXPECT_EQ(Licht(3)->Fuellfarbe(), licht);

        // The pack has already switched to edit mode, so this one press saves.
        Klicken("Button_Bearbeiten");
        EXPECT_EQ(DateiLesen(), Datei({"LetztesDatum=10.03.2026", "Medikament3=Ramipril",
                                       "Einnahme3=1 tgl.", "Vorrat3=" + fall.summe.toStdString()}));
        // At one tablet a day the days equal the stock, 70 tablets for 70 days.
        EXPECT_EQ(Tage(3)->text(), fall.summe);
        // The window is closed before the next case writes its own file and starts again.
        Beenden();
    }
}

TEST_F(PackungTest, cancelOrNoValidNumberChangesNothing) {
    // Dated today, so that nothing is deducted at the start and the stock and the file can be
    // compared with what was written.
    const std::string datei = Datei(
        {"LetztesDatum=10.03.2026", "Medikament1=Ramipril", "Einnahme1=1 tgl.", "Vorrat1=20"});
    DateiSchreiben(datei);
    Starten();
    // Nothing typed, then 0, then in a second dialog a negative number: OK stays off and Return
    // does nothing; Escape cancels.
    PackungHinzufuegen(1, {{"", Qt::Key_Return}, {"0", Qt::Key_Return}, {"", Qt::Key_Escape}});
    PackungHinzufuegen(1, {{"-5", Qt::Key_Return}, {"", Qt::Key_Escape}});
    // The recorder keeps one entry for each answer, not for each dialog opened: three from the
    // first call and two from the second.
    EXPECT_EQ(m_beobachter.dialoge.size(), 5u);
    EXPECT_EQ(Vorrat(1)->text(), "20");
    EXPECT_FALSE(ImBearbeitungsmodus());
    EXPECT_TRUE(m_beobachter.boxen.empty());
    EXPECT_EQ(DateiLesen(), datei);
}

TEST_F(PackungTest, aStockThatIsNoNumberOrWouldOverflowIsRefused) {
    // `dialoge` tells when the refusal comes. A stock that cannot be used is refused before the
    // question, so no dialog opens. 2147483600 is a valid stock, and only the amount shows that
    // the sum, 2147483700, exceeds the 32-bit maximum of 2147483647, so there the dialog comes
    // first. A trailing blank is enough to make "12 " no number.
    const struct {
        QString vorrat;
        QString box;
        size_t dialoge;
    } faelle[] = {
        {"abc",
         "Der aktuelle Vorrat von Ramipril ist keine Zahl.\r\n"
         "Bitte zuerst den Vorrat als Zahl eintragen.",
         0},
        {"",
         "Der aktuelle Vorrat von Ramipril ist keine Zahl.\r\n"
         "Bitte zuerst den Vorrat als Zahl eintragen.",
         0},
        {"12 ",
         "Der aktuelle Vorrat von Ramipril ist keine Zahl.\r\n"
         "Bitte zuerst den Vorrat als Zahl eintragen.",
         0},
        {"2147483600", "Der Vorrat von Ramipril wäre mit dieser Packung zu groß.", 1},
        // Beyond 32 bits: read as a number it would wrap around, 4294967306 into 10.
        {"4294967306",
         "Der aktuelle Vorrat von Ramipril ist zu groß.\r\nBitte zuerst den Vorrat berichtigen.",
         0},
        {"-4294967306",
         "Der aktuelle Vorrat von Ramipril ist zu groß.\r\nBitte zuerst den Vorrat berichtigen.",
         0},
    };
    DateiSchreiben(Datei(
        {"LetztesDatum=10.03.2026", "Medikament1=Ramipril", "Einnahme1=1 tgl.", "Vorrat1=20"}));
    Starten();
    // Edit mode is needed to type the unusable stocks into the field.
    Klicken("Button_Bearbeiten");
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.vorrat.toStdString());
        m_beobachter.boxen.clear();
        m_beobachter.dialoge.clear();
        Eintippen(Vorrat(1), fall.vorrat);
        // Where the stock is refused at once this answer stays unused, and the next call replaces
        // it.
        PackungHinzufuegen(1, {{"100", Qt::Key_Return}});
        ASSERT_EQ(m_beobachter.boxen.size(), 1u);
        EXPECT_EQ(m_beobachter.boxen[0].titel, "Fehler");
        EXPECT_EQ(m_beobachter.boxen[0].text, fall.box);
        EXPECT_TRUE(m_beobachter.boxen[0].nurOk);
        EXPECT_TRUE(m_beobachter.boxen[0].ohneSymbol);
        EXPECT_EQ(m_beobachter.dialoge.size(), fall.dialoge);
        // A refusal leaves the typed text as it is, ready to be corrected.
        EXPECT_EQ(Vorrat(1)->text(), fall.vorrat);
    }
}

TEST_F(PackungTest, onlyARowWithANameOffersIt) {
    // Row 1 is named by a single blank, which counts as a name. Row 2 has a dose and a stock but
    // no name, and row 3 has nothing at all; neither of them gets the entry.
    DateiSchreiben(Datei({"LetztesDatum=10.03.2026", "Medikament1= ", "Einnahme1=1 tgl.",
                          "Vorrat1=20", "Einnahme2=1 tgl.", "Vorrat2=7"}));
    Starten();
    const struct {
        int zeile;
        bool angeboten;
    } faelle[] = {{1, true}, {2, false}, {3, false}};
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.zeile);
        m_beobachter.menues.clear();
        // With no choice set, the menu is just recorded and nothing is picked, which is why no
        // dialog may appear by the end.
        m_beobachter.menuewahl.clear();
        Rechtsklick(Vorrat(fall.zeile));
        ASSERT_EQ(m_beobachter.menues.size(), 1u);
        EXPECT_EQ(m_beobachter.menues[0].contains(Eintrag), fall.angeboten);
        EXPECT_FALSE(m_beobachter.menues[0].isEmpty());
    }
    EXPECT_TRUE(m_beobachter.dialoge.empty());
    EXPECT_FALSE(ImBearbeitungsmodus());
}

TEST_F(PackungTest, fieldMenusSpeakGermanAndOpenWithShiftF10Too) {
    DateiSchreiben(Datei(
        {"LetztesDatum=10.03.2026", "Medikament1=Ramipril", "Einnahme1=1 tgl.", "Vorrat1=20"}));
    Starten();
    // Feldmenue lists the entries of a writable field, so the fields have to be editable first.
    Klicken("Button_Bearbeiten");
    // The table holds pointers to fields of the running window, so it can be filled only after
    // Starten and must not outlive that window.
    const struct {
        const char* fall;
        QLineEdit* feld;
        bool tastatur; // Shift+F10 on the focused field instead of a right click
        QStringList menue;
    } faelle[] = {
        {"Vorrat, Rechtsklick", Vorrat(1), false, QStringList{Eintrag} + Feldmenue},
        {"Vorrat, Umschalt+F10", Vorrat(1), true, QStringList{Eintrag} + Feldmenue},
        {"Name, Umschalt+F10", Name(1), true, Feldmenue},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.fall);
        m_beobachter.menues.clear();
        if (fall.tastatur) {
            // The key goes to the focused field, unlike the right click, which names its target.
            Fokussieren(fall.feld);
            TasteDruecken(Qt::Key_F10, Qt::ShiftModifier);
        } else {
            Rechtsklick(fall.feld);
        }
        // The name field's own menu opens without waiting for its choice.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !m_beobachter.menues.empty(); }));
        ASSERT_EQ(m_beobachter.menues.size(), 1u);
        EXPECT_EQ(m_beobachter.menues[0], fall.menue);
    }
    // F10 alone opens nothing.
    m_beobachter.menues.clear();
    Fokussieren(Vorrat(1));
    TasteDruecken(Qt::Key_F10);
    // A menu might open with a delay, so the test gives it time before it concludes that none
    // came.
    QTest::qWait(50);
    EXPECT_TRUE(m_beobachter.menues.empty());
    EXPECT_TRUE(m_beobachter.dialoge.empty());
}

// The dialog alone, without the window and without a recorder that would answer it.
class PackungDialogTest : public testing::Test {
protected:
    void SetUp() override {
        m_dialog = std::make_unique<PackungDialog>("Ramipril", nullptr);
        m_dialog->show();
        m_dialog->activateWindow();
        // Waits until the window system has made the dialog active; before that, focus and key
        // input are not reliable. A failure here skips the test body.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_dialog.get()));
    }
    void TearDown() override { m_dialog.reset(); }
    // The children are found by object name, so renaming them in the dialog breaks these tests.
    QLineEdit* Feld() const { return m_dialog->findChild<QLineEdit*>("Edit_Anzahl"); }
    QString Hinweis() const { return m_dialog->findChild<QLabel*>("Label_Bereich")->text(); }
    // Looks for the button by its caption. If there is none, the test is marked as failed, because
    // the plain `false` would otherwise pass for a greyed-out OK.
    bool OkFrei() const {
        for (QPushButton* knopf : m_dialog->findChildren<QPushButton*>()) {
            if (knopf->text() == "OK") {
                return knopf->isEnabled();
            }
        }
        ADD_FAILURE() << "kein OK";
        return false;
    }

    std::unique_ptr<PackungDialog> m_dialog;
};

TEST_F(PackungDialogTest, showsWhatIsTypedOrPastedAndSaysWhyOkIsGreyedOut) {
    const QString bereich = "Erlaubt sind 1 bis 100000 Tabletten.";
    const QString zuWenig = "Zu wenig: erlaubt sind 1 bis 100000 Tabletten.";
    const QString zuViel = "Zu viel: erlaubt sind 1 bis 100000 Tabletten.";
    const QString negativ = "Keine negative Zahl: erlaubt sind 1 bis 100000 Tabletten.";
    const QString trenner = "Ohne Komma und Punkt: erlaubt sind 1 bis 100000 Tabletten.";
    const QString keineZahl = "Keine Zahl: erlaubt sind 1 bis 100000 Tabletten.";
    // 0 can stand for "greyed out" because it is itself outside the range. The rows also fix which
    // hint wins: "-0" is too little rather than negative, a minus with too many digits is still
    // negative, and a comma counts as a separator only next to digits, since "," alone is no
    // number. Blanks around a number are ignored, but one inside it, as in "1 000", makes it no
    // number.
    const struct {
        QString text;
        QString hinweis;
        int tabletten; // what OK takes; 0 where it stays greyed out
    } faelle[] = {
        {"", bereich, 0},
        {"0", zuWenig, 0},
        {"000", zuWenig, 0},
        {"-0", zuWenig, 0},
        {"1", bereich, 1},
        {"100000", bereich, 100000},
        {"007", bereich, 7},
        {"+7", bereich, 7},
        {" 12 ", bereich, 12},
        {"100001", zuViel, 0},
        {"2000000", zuViel, 0},
        // More digits than any integer holds.
        {"99999999999999999999", zuViel, 0},
        {"-5", negativ, 0},
        {"-99999999999999999999", negativ, 0},
        {"1,5", trenner, 0},
        {"1.000", trenner, 0},
        {"-", keineZahl, 0},
        {",", keineZahl, 0},
        {"12 a", keineZahl, 0},
        {"1 000", keineZahl, 0},
        {"+-5", keineZahl, 0},
    };
    EXPECT_EQ(Hinweis(), bereich);
    EXPECT_FALSE(OkFrei());
    // Everything is tried twice, because typing changes the field character by character while
    // pasting sets the text in one step.
    for (const bool einfuegen : {false, true}) {
        for (const auto& fall : faelle) {
            SCOPED_TRACE((einfuegen ? "eingefügt: " : "getippt: ") + fall.text.toStdString());
            // Each case starts from an empty field; otherwise the new text would be added to the
            // previous one.
            Feld()->clear();
            if (einfuegen) {
                QApplication::clipboard()->setText(fall.text);
                QTest::keyClick(Feld(), Qt::Key_V, Qt::ControlModifier);
            } else {
                QTest::keyClicks(Feld(), fall.text);
            }
            // The field takes every character, even where the text is no number. It does not
            // filter input, so the hint below it has to explain why OK is off.
            EXPECT_EQ(Feld()->text(), fall.text);
            EXPECT_EQ(OkFrei(), fall.tabletten != 0);
            EXPECT_EQ(Hinweis(), fall.hinweis);
            // A screen reader hears the same as the line below the field.
            EXPECT_EQ(Feld()->accessibleDescription(), fall.hinweis);
            // Tabletten is asked only where OK could be pressed; for other texts this test expects
            // nothing of it.
            if (fall.tabletten != 0) {
                EXPECT_EQ(m_dialog->Tabletten(), fall.tabletten);
            }
        }
    }
}

TEST_F(PackungDialogTest, okAndTheRangeComeBackOnceTheTextIsANumberAgain) {
    const QString bereich = "Erlaubt sind 1 bis 100000 Tabletten.";
    // The steps build on each other and the field is never cleared in between. Home puts the
    // cursor before the minus, Delete turns "-5" into "5", End and ",5" make it "5,5", and two
    // Backspaces lead through "5," back to "5". A QString is typed, a Qt::Key is pressed once.
    const struct {
        std::variant<QString, Qt::Key> eingabe;
        QString text;
        bool ok;
        QString hinweis;
    } schritte[] = {
        {"-5", "-5", false, "Keine negative Zahl: erlaubt sind 1 bis 100000 Tabletten."},
        {Qt::Key_Home, "-5", false, "Keine negative Zahl: erlaubt sind 1 bis 100000 Tabletten."},
        {Qt::Key_Delete, "5", true, bereich},
        {Qt::Key_End, "5", true, bereich},
        {",5", "5,5", false, "Ohne Komma und Punkt: erlaubt sind 1 bis 100000 Tabletten."},
        {Qt::Key_Backspace, "5,", false,
         "Ohne Komma und Punkt: erlaubt sind 1 bis 100000 Tabletten."},
        {Qt::Key_Backspace, "5", true, bereich},
    };
    for (const auto& schritt : schritte) {
        SCOPED_TRACE(schritt.text.toStdString());
        if (const auto* text = std::get_if<QString>(&schritt.eingabe)) {
            QTest::keyClicks(Feld(), *text);
        } else {
            QTest::keyClick(Feld(), std::get<Qt::Key>(schritt.eingabe));
        }
        EXPECT_EQ(Feld()->text(), schritt.text);
        EXPECT_EQ(OkFrei(), schritt.ok);
        EXPECT_EQ(Hinweis(), schritt.hinweis);
    }
    EXPECT_EQ(m_dialog->Tabletten(), 5);
}

TEST_F(PackungDialogTest, theNumberFieldHasANameAndItsMenuOpensWithShiftF10) {
    QAccessibleInterface* feld = QAccessible::queryAccessibleInterface(Feld());
    ASSERT_NE(feld, nullptr);
    EXPECT_EQ(feld->text(QAccessible::Name), "Anzahl Tabletten");
    Feld()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([this] { return Feld()->hasFocus(); }));
    QTest::keyClick(Feld(), Qt::Key_F10, Qt::ShiftModifier);
    // The popup is Qt's real one here, with no recorder to catch it, so the test waits for it and
    // reads its actions itself.
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
    auto* menue = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menue, nullptr);
    QStringList eintraege;
    for (const QAction* eintrag : menue->actions()) {
        // Feldmenue has no separators, so they are left out before the comparison.
        if (!eintrag->isSeparator()) {
            eintraege << eintrag->text();
        }
    }
    // Closed before the check, so that the popup does not stay open beyond the test.
    menue->close();
    EXPECT_EQ(eintraege, Feldmenue);
}

TEST_F(PackungDialogTest, aLongNameIsShortenedInTheMiddle) {
    // Eleven copies make 198 letters, so the 200 end with "Hy" from the twelfth. That is why the
    // question has to end in "thiazidHy dazu?": beginning and end of the name are both kept, and
    // the ellipsis stands between them.
    const QString name = QString("Hydrochlorothiazid").repeated(12).left(200);
    PackungDialog dialog(name, nullptr);
    const auto* frage = dialog.findChild<QLabel*>("Label_Frage");
    EXPECT_TRUE(frage->text().startsWith("Wie viele Tabletten kommen zu Hydro"));
    EXPECT_TRUE(frage->text().endsWith("thiazidHy dazu?")) << frage->text().toStdString();
    EXPECT_TRUE(frage->text().contains("…")) << frage->text().toStdString();
    // The dialog stays narrower than a small screen.
    EXPECT_LE(dialog.sizeHint().width(), 640);
}

// Names come from the user: one that looks like markup is shown as typed in every box naming it.
TEST_F(PackungTest, aNameThatLooksLikeMarkupIsShownLiterallyInEveryBox) {
    const QString name = "<b>X</b>";
    const struct {
        QString vorrat;
        QString box;
    } faelle[] = {
        {"abc", "Der aktuelle Vorrat von <b>X</b> ist keine Zahl.\r\n"
                "Bitte zuerst den Vorrat als Zahl eintragen."},
        {"4294967306",
         "Der aktuelle Vorrat von <b>X</b> ist zu groß.\r\nBitte zuerst den Vorrat berichtigen."},
        {"2147483600", "Der Vorrat von <b>X</b> wäre mit dieser Packung zu groß."},
    };
    DateiSchreiben(Datei({"LetztesDatum=10.03.2026", "Medikament1=" + name.toStdString(),
                          "Einnahme1=1 tgl.", "Vorrat1=20"}));
    Starten();
    Klicken("Button_Bearbeiten");
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.vorrat.toStdString());
        m_beobachter.boxen.clear();
        Eintippen(Vorrat(1), fall.vorrat);
        PackungHinzufuegen(1, {{"100", Qt::Key_Return}});
        ASSERT_EQ(m_beobachter.boxen.size(), 1u);
        EXPECT_EQ(m_beobachter.boxen[0].text, fall.box);
        EXPECT_TRUE(m_beobachter.boxen[0].woertlich);
    }
    m_beobachter.boxen.clear();
    // The stock is still the 2147483600 of the last case, which is valid by itself, so the save
    // complains about the missing dose alone. Entry 0 of the list is the one that stands for no
    // dose.
    DosisWaehlen(1, 0);
    Klicken("Button_Bearbeiten");
    ASSERT_EQ(m_beobachter.boxen.size(), 1u);
    EXPECT_EQ(m_beobachter.boxen[0].text, "Keine Dosis für <b>X</b> gewählt\r\n");
    EXPECT_TRUE(m_beobachter.boxen[0].woertlich);
}

// A name of many words keeps the dialog as wide as a short one; the question wraps instead.
TEST_F(PackungTest, theDialogKeepsItsWidthWithALongNameOfManyWords) {
    // Each word carries the length reached so far, "Wort0 Wort6 Wort12 ", so the words differ and
    // there are blanks at which the question can wrap.
    QString lang;
    while (lang.size() < 5000) {
        lang += "Wort" + QString::number(lang.size()) + " ";
    }
    std::vector<QRect> rahmen;
    for (const QString& name : {QString("Ramipril"), lang}) {
        SCOPED_TRACE(name.size());
        m_beobachter.dialoge.clear();
        DateiSchreiben(Datei({"LetztesDatum=10.03.2026", "Medikament1=" + name.toStdString(),
                              "Einnahme1=1 tgl.", "Vorrat1=20"}));
        Starten();
        // Escape cancels at once: the dialog is opened only to be recorded and measured.
        PackungHinzufuegen(1, {{"", Qt::Key_Escape}});
        ASSERT_EQ(m_beobachter.dialoge.size(), 1u);
        const GezeigterDialog& dialog = m_beobachter.dialoge[0];
        // Copied, because the recordings are cleared before the second name.
        rahmen.push_back(dialog.rahmen);
        EXPECT_TRUE(m_fenster->screen()->availableGeometry().contains(dialog.rahmen));
        const QString frage = dialog.texte.value(0);
        EXPECT_TRUE(frage.startsWith("Wie viele Tabletten kommen zu " + name.left(10)))
            << frage.toStdString();
        EXPECT_TRUE(frage.endsWith(" dazu?")) << frage.toStdString();
        Beenden();
    }
    ASSERT_EQ(rahmen.size(), 2u);
    EXPECT_EQ(rahmen[1].width(), rahmen[0].width());
}
