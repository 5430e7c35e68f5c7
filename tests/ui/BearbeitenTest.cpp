/*
 * Tests how the window gets from view mode into edit mode and back, and what leaves it alone. A
 * test writes a data file, starts the window on it and acts through clicks, keys or list picks.
 * The mode is read from the caption of Button_Bearbeiten, which is "Speichern" while editing. The
 * data file is compared as well where an action must not save, and the observer's list of message
 * boxes shows whether anything was reported.
 */
#include "Fenster.h"

#include <QApplication>
#include <QTest>
#include <functional>

using kapsolin::Ampelfarbe;

namespace {

// Saved on the test day, so no stock has been used up. Row 2 has a stock but no dose, which gives
// the tests a list without a saved pick.
const std::string ZweiZeilen =
    Datei({"LetztesDatum=10.03.2026", "Medikament1=Ramipril", "Einnahme1=1 tgl.", "Vorrat1=20",
           "Medikament2=Leer", "Einnahme2=", "Vorrat2=5"});

} // namespace

class BearbeitenTest : public FensterTest {
protected:
    // One button serves both modes, so its caption tells them apart: it offers saving while
    // editing.
    bool ImBearbeitungsmodus() const {
        return Element<QPushButton>("Button_Bearbeiten")->text() == "Speichern";
    }
};

TEST_F(BearbeitenTest, buttonEntersEditModeAndChangesNothingElse) {
    DateiSchreiben(ZweiZeilen);
    Starten();
    QWidget* fokus = QApplication::focusWidget();
    ASSERT_EQ(fokus, Element("Button_Bearbeiten"));
    ASSERT_FALSE(ImBearbeitungsmodus());

    Klicken("Button_Bearbeiten");

    EXPECT_TRUE(ImBearbeitungsmodus());
    EXPECT_TRUE(Bearbeitbar());
    EXPECT_EQ(Element("Panel_Speichern")->palette().color(QPalette::Window), QColor(0, 128, 0));
    QLabel* mitteilung = Label("Label_Mitteilung");
    EXPECT_EQ(mitteilung->text(), "nach Änderung der Daten Speichern drücken");
    EXPECT_EQ(mitteilung->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    EXPECT_FALSE(Label("Label_Speichermitteilung")->isHidden());
    // The second message must start to the right of the first one's last pixel, or the two texts
    // would overlap.
    EXPECT_GT(Label("Label_Speichermitteilung")->x(), mitteilung->geometry().right());
    EXPECT_EQ(Name(1)->text(), "Ramipril");
    EXPECT_EQ(GewaehlteDosis(1), "1 tgl.");
    EXPECT_EQ(Vorrat(1)->text(), "20");
    EXPECT_EQ(QApplication::focusWidget(), fokus);
    EXPECT_EQ(DateiLesen(), ZweiZeilen);
}

TEST_F(BearbeitenTest, pickingAnotherDoseInViewModeEntersEditMode) {
    const struct {
        int zeile;
        int position;
        bool bearbeiten;
    } faelle[] = {
        {1, 4, true},  // "2 tgl." instead of the saved "1 tgl."
        {1, 0, false}, // "wählen"
        {2, 2, true},  // any dose where none was saved
        {2, 0, false}, // "wählen" where none was saved
    };
    // The mode changes when a real dose differs from the saved one. Position 0, "wählen", is no
    // dose and leaves view mode on, whether or not the row had one saved. Each case writes the
    // file and starts the window anew, so an edit mode entered by one case cannot carry over.
    for (const auto& fall : faelle) {
        SCOPED_TRACE(testing::Message() << fall.zeile << " -> " << fall.position);
        DateiSchreiben(ZweiZeilen);
        Starten();
        ASSERT_FALSE(ImBearbeitungsmodus());
        DosisWaehlen(fall.zeile, fall.position);
        // The pick itself must stand even where the mode stays. value(0) yields a null pointer for
        // an empty selection, so a lost pick fails here instead of crashing.
        EXPECT_EQ(Dosis(fall.zeile)->selectedItems().value(0),
                  Dosis(fall.zeile)->item(fall.position));
        EXPECT_EQ(ImBearbeitungsmodus(), fall.bearbeiten);
        EXPECT_EQ(Bearbeitbar(), fall.bearbeiten);
        Beenden();
    }
}

TEST_F(BearbeitenTest, arrowKeyInTheListPicksTheNextDose) {
    DateiSchreiben(ZweiZeilen);
    Starten();
    Fokussieren(Dosis(1));
    QTest::keyClick(Dosis(1), Qt::Key_Down);
    EXPECT_EQ(GewaehlteDosis(1), "2 tgl.");
    EXPECT_TRUE(ImBearbeitungsmodus());
}

TEST_F(BearbeitenTest, pickingTheSavedDoseAgainChangesNothing) {
    DateiSchreiben(ZweiZeilen);
    Starten();
    DosisWaehlen(1, 0);
    // Position 3 is "1 tgl.", the saved dose of row 1; coming back to it from "wählen" is no
    // change.
    DosisWaehlen(1, 3);
    EXPECT_EQ(GewaehlteDosis(1), "1 tgl.");
    EXPECT_FALSE(ImBearbeitungsmodus());
}

TEST_F(BearbeitenTest, pickingInEditModeKeepsEditMode) {
    DateiSchreiben(ZweiZeilen);
    Starten();
    Klicken("Button_Bearbeiten");
    DosisWaehlen(1, 5);
    // "wählen" keeps view mode on when picked there, but it must not end an edit mode that is
    // already running.
    DosisWaehlen(1, 0);
    EXPECT_TRUE(ImBearbeitungsmodus());
    EXPECT_EQ(GewaehlteDosis(1), "wählen");
}

TEST_F(BearbeitenTest, returnAndEnterPressTheFocusedButtonAsSpaceDoes) {
    // Saved five days before the test day, so the date in the file shows whether a save took
    // place.
    DateiSchreiben(Datei({"LetztesDatum=05.03.2026", "Medikament1=Ramipril", "Einnahme1=1 tgl.",
                          "Vorrat1=20", "Medikament2=Leer", "Einnahme2=2 tgl.", "Vorrat2=5"}));
    Starten();
    ASSERT_TRUE(Element("Button_Bearbeiten")->hasFocus());

    // Return, Return: into edit mode, then saved.
    TasteDruecken(Qt::Key_Return);
    EXPECT_TRUE(ImBearbeitungsmodus());
    TasteDruecken(Qt::Key_Return);
    EXPECT_FALSE(ImBearbeitungsmodus());
    // The first 23 characters are the whole date entry: 13 for "LetztesDatum=" and 10 for the
    // date.
    EXPECT_EQ(DateiLesen()->substr(0, 23), "LetztesDatum=10.03.2026");
    EXPECT_TRUE(m_beobachter.boxen.empty());

    // The keypad's Enter and Space do the same on the arrow buttons.
    Fokussieren(Name(1));
    // The name field of row 1 had the focus just before; that tells the arrow button which row to
    // move, although the focus is now on the button itself.
    Fokussieren(Element("Button_runter"));
    TasteDruecken(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(ImBearbeitungsmodus());
    EXPECT_EQ(Name(2)->text(), "Ramipril");
    // No row is focused again here: the choice has to travel with the moved medicine, so that "up"
    // brings Ramipril from row 2 back to row 1.
    Fokussieren(Element("Button_hoch"));
    TasteDruecken(Qt::Key_Space);
    EXPECT_EQ(Name(1)->text(), "Ramipril");
    Fokussieren(Element("Button_runter"));
    TasteDruecken(Qt::Key_Return);
    EXPECT_EQ(Name(2)->text(), "Ramipril");

    QPushButton* ende = Element<QPushButton>("Button_Ende");
    int gedrueckt = 0;
    // Counted at the signal, so the check does not depend on what the window does once OK is
    // pressed.
    QObject::connect(ende, &QPushButton::clicked, [&gedrueckt] { ++gedrueckt; });
    Fokussieren(ende);
    TasteDruecken(Qt::Key_Return);
    EXPECT_EQ(gedrueckt, 1);
}

TEST_F(BearbeitenTest, returnInAFieldChangesNothing) {
    DateiSchreiben(ZweiZeilen);
    Starten();
    Klicken("Button_Bearbeiten");
    // The keys that press a focused button must not reach Button_Bearbeiten from a text field:
    // that would save in the middle of typing.
    for (QLineEdit* feld : {Name(1), Vorrat(1)}) {
        SCOPED_TRACE(feld->objectName().toStdString());
        Fokussieren(feld);
        TasteDruecken(Qt::Key_Return);
        TasteDruecken(Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_TRUE(ImBearbeitungsmodus());
        EXPECT_TRUE(feld->hasFocus());
    }
    EXPECT_EQ(Name(1)->text(), "Ramipril");
    EXPECT_EQ(Vorrat(1)->text(), "20");
    EXPECT_TRUE(m_beobachter.boxen.empty());
    EXPECT_EQ(DateiLesen(), ZweiZeilen);
}

TEST_F(BearbeitenTest, aDoseListKeepsItsPick) {
    DateiSchreiben(ZweiZeilen);
    Starten();
    QListWidget* liste = Dosis(1);
    QWidget* flaeche = liste->viewport();
    const QRect eintrag = liste->visualItemRect(liste->selectedItems().value(0));
    // Two pixels beyond the entry's edges lies the gap between entries. The assertions below make
    // sure that both points are visible and hit no entry; otherwise the clicks would test an
    // ordinary pick.
    const QPoint darueber(eintrag.center().x(), eintrag.top() - 2);
    const QPoint darunter(eintrag.center().x(), eintrag.bottom() + 2);
    ASSERT_TRUE(flaeche->rect().contains(darueber));
    ASSERT_TRUE(flaeche->rect().contains(darunter));
    ASSERT_FALSE(liste->indexAt(darueber).isValid());
    ASSERT_FALSE(liste->indexAt(darunter).isValid());

    // In a Qt list with single selection, Ctrl with a click or Space can take the selection away,
    // and so can a click on an empty spot. A row would then show no dose at all, not even
    // "wählen".
    const struct {
        const char* was;
        std::function<void()> tun;
    } faelle[] = {
        {"Ctrl+click on the entry",
         [&] {
             QTest::mouseClick(flaeche, Qt::LeftButton, Qt::ControlModifier, eintrag.center());
         }},
        {"Ctrl+Space", [&] { QTest::keyClick(liste, Qt::Key_Space, Qt::ControlModifier); }},
        {"click above the entry",
         [&] { QTest::mouseClick(flaeche, Qt::LeftButton, {}, darueber); }},
        {"click below the entry",
         [&] { QTest::mouseClick(flaeche, Qt::LeftButton, {}, darunter); }},
    };
    Fokussieren(liste);
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.was);
        fall.tun();
        EXPECT_EQ(GewaehlteDosis(1), "1 tgl.");
        EXPECT_FALSE(ImBearbeitungsmodus());
    }
    // Another entry is still picked as before, and then kept as well.
    QTest::keyClick(liste, Qt::Key_Down);
    EXPECT_EQ(GewaehlteDosis(1), "2 tgl.");
    EXPECT_TRUE(ImBearbeitungsmodus());
    QTest::keyClick(liste, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(GewaehlteDosis(1), "2 tgl.");
}

TEST_F(BearbeitenTest, aLongNameShowsItsBeginningAndIsWholeInItsTooltip) {
    const std::string name = "Metoprololsuccinat 47,5 mg (morgens vor dem Essen, nicht teilen)";
    DateiSchreiben(Datei(
        {"LetztesDatum=10.03.2026", "Medikament1=" + name, "Einnahme1=1 tgl.", "Vorrat1=20"}));
    Starten();
    // Makes sure the name really is too wide for the field; with a short one the checks on the
    // cursor would prove little.
    ASSERT_GT(Name(1)->fontMetrics().horizontalAdvance(Name(1)->text()), Name(1)->width());
    EXPECT_EQ(Name(1)->cursorPosition(), 0);
    EXPECT_EQ(Name(1)->toolTip().toStdString(), name);

    Klicken("Button_Bearbeiten");
    Fokussieren(Name(1));
    // Moves the cursor to the end without selecting, so the typed text is appended rather than
    // replacing the name.
    Name(1)->end(false);
    QTest::keyClicks(Name(1), " abends");
    // Taking the focus away is what puts the cursor back to the beginning; until then it stands
    // behind the typed text.
    Fokussieren(Vorrat(1));

    EXPECT_EQ(Name(1)->cursorPosition(), 0);
    EXPECT_EQ(Name(1)->toolTip().toStdString(), name + " abends");
}
