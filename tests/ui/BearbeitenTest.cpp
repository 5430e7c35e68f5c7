#include "Fenster.h"

#include <QApplication>
#include <QTest>

using kapsolin::Ampelfarbe;

namespace {

const std::string ZweiZeilen =
    Zeilen({"LetztesDatum=10.03.2026", "Medikament1=Ramipril", "Einnahme1=1 tgl.", "Vorrat1=20",
            "Medikament2=Leer", "Einnahme2=", "Vorrat2=5"});

} // namespace

class BearbeitenTest : public FensterTest {
protected:
    bool ImBearbeitungsmodus() const {
        return Element<QPushButton>("Button_Bearbeiten")->text() == "Speichern";
    }
};

TEST_F(BearbeitenTest, buttonEntersEditModeAndChangesNothingElse) {
    DateiSchreiben(ZweiZeilen);
    Starten();
    QWidget* fokus = QApplication::focusWidget();
    ASSERT_FALSE(ImBearbeitungsmodus());

    Klicken("Button_Bearbeiten");

    EXPECT_TRUE(ImBearbeitungsmodus());
    EXPECT_TRUE(Bearbeitbar());
    EXPECT_EQ(Element("Panel_Speichern")->palette().color(QPalette::Window), QColor(0, 128, 0));
    QLabel* mitteilung = Label("Label_Mitteilung");
    EXPECT_EQ(mitteilung->text(), "nach Änderung der Daten Speichern drücken");
    EXPECT_EQ(mitteilung->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    EXPECT_FALSE(Label("Label_Speichermitteilung")->isHidden());
    EXPECT_GT(Label("Label_Speichermitteilung")->x(), mitteilung->geometry().right());
    EXPECT_EQ(Name(1)->text(), "Ramipril");
    EXPECT_EQ(GewaehlteDosis(1), "1 tgl.");
    EXPECT_EQ(Vorrat(1)->text(), "20");
    if (fokus != Element("Button_Bearbeiten")) {
        EXPECT_EQ(QApplication::focusWidget(), fokus);
    }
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
    for (const auto& fall : faelle) {
        SCOPED_TRACE(testing::Message() << fall.zeile << " -> " << fall.position);
        DateiSchreiben(ZweiZeilen);
        Starten();
        ASSERT_FALSE(ImBearbeitungsmodus());
        DosisWaehlen(fall.zeile, fall.position);
        EXPECT_EQ(Dosis(fall.zeile)->selectedItems().value(0),
                  Dosis(fall.zeile)->item(fall.position));
        EXPECT_EQ(ImBearbeitungsmodus(), fall.bearbeiten);
        EXPECT_EQ(Bearbeitbar(), fall.bearbeiten);
        fenster.reset();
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
    DosisWaehlen(1, 3);
    EXPECT_EQ(GewaehlteDosis(1), "1 tgl.");
    EXPECT_FALSE(ImBearbeitungsmodus());
}

TEST_F(BearbeitenTest, pickingInEditModeKeepsEditMode) {
    DateiSchreiben(ZweiZeilen);
    Starten();
    Klicken("Button_Bearbeiten");
    DosisWaehlen(1, 5);
    DosisWaehlen(1, 0);
    EXPECT_TRUE(ImBearbeitungsmodus());
    EXPECT_EQ(GewaehlteDosis(1), "wählen");
}
