#include "Fenster.h"

#include <QAccessible>
#include <QTest>

using kapsolin::Ampelfarbe;

namespace {

// Saved today, one tablet a day: the stocks 7, 8, 30 and 31 last as many days and sit on both
// sides of the lights' limits. Rows 5 to 10 stay empty.
const std::string VierZeilen =
    Datei({"LetztesDatum=10.03.2026", "Medikament1=A", "Einnahme1=1 tgl.", "Vorrat1=7",
           "Medikament2=B", "Einnahme2=1 tgl.", "Vorrat2=8", "Medikament3=C", "Einnahme3=1 tgl.",
           "Vorrat3=30", "Medikament4=D", "Einnahme4=1 tgl.", "Vorrat4=31"});

const std::string TextRot = "rot: höchstens 7 Tage";
const std::string TextGelb = "gelb: 8 bis 30 Tage";
const std::string TextGruen = "grün: mindestens 31 Tage";

// Compared as UTF-8, so a failure prints readable text.
std::string Vorgelesen(QWidget* element, QAccessible::Text art) {
    QAccessibleInterface* schnittstelle = QAccessible::queryAccessibleInterface(element);
    return schnittstelle == nullptr ? "<keine Schnittstelle>"
                                    : schnittstelle->text(art).toStdString();
}

} // namespace

class BarrierefreiheitTest : public FensterTest {
protected:
    // What assistive technology and the tooltip say about the row's light; they must agree.
    std::string LichtText(int zeile) const {
        Kreis* licht = Licht(zeile);
        EXPECT_EQ(Vorgelesen(licht, QAccessible::Description), licht->toolTip().toStdString())
            << zeile;
        return licht->toolTip().toStdString();
    }
};

TEST_F(BarrierefreiheitTest, everyControlHasANameSayingWhatItIsAndWhichRow) {
    DateiSchreiben(VierZeilen);
    Starten();
    struct Fall {
        QString element;
        QString name;
    };
    std::vector<Fall> faelle;
    for (int i = 1; i <= kapsolin::AnzahlZeilen; ++i) {
        const QString nr = QString::number(i);
        faelle.insert(faelle.end(), {{"Edit_M" + nr, "Medikament " + nr},
                                     {"ListBox_M" + nr, "Einnahme " + nr},
                                     {"Edit_Vorrat" + nr, "Vorrat " + nr},
                                     {"Label_Tage" + nr, "Tage " + nr},
                                     {"Label_Datum" + nr, "Reichweite bis " + nr},
                                     {"Shape" + nr, "Status " + nr}});
    }
    faelle.insert(faelle.end(), {{"Shape11", "Speicherzeitpunkt"},
                                 {"Button_Bearbeiten", "Bearbeiten"},
                                 {"Button_Ende", "OK"},
                                 {"Button_hoch", "nach oben"},
                                 {"Button_runter", "nach unten"}});
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.element.toStdString());
        EXPECT_EQ(Vorgelesen(Element(fall.element), QAccessible::Name), fall.name.toStdString());
    }

    // The button speaks its caption, which changes with the mode.
    Klicken("Button_Bearbeiten");
    EXPECT_EQ(Vorgelesen(Element("Button_Bearbeiten"), QAccessible::Name), "Speichern");
}

TEST_F(BarrierefreiheitTest, namedRowLabelsStillTellWhatTheyShow) {
    DateiSchreiben(VierZeilen);
    Starten();
    const struct {
        int zeile;
        std::string tage, datum;
    } faelle[] = {
        {1, "7", "17.03.2026"},  {2, "8", "18.03.2026"}, {3, "30", "09.04.2026"},
        {4, "31", "10.04.2026"}, {5, "???", "???"},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.zeile);
        const std::string nr = std::to_string(fall.zeile);
        EXPECT_EQ(Vorgelesen(Tage(fall.zeile), QAccessible::Name), "Tage " + nr);
        EXPECT_EQ(Vorgelesen(Tage(fall.zeile), QAccessible::Description), fall.tage);
        EXPECT_EQ(Vorgelesen(Datum(fall.zeile), QAccessible::Name), "Reichweite bis " + nr);
        EXPECT_EQ(Vorgelesen(Datum(fall.zeile), QAccessible::Description), fall.datum);
    }
}

TEST_F(BarrierefreiheitTest, statusLightsSayTheirColourAndItsMeaning) {
    DateiSchreiben(VierZeilen);
    Starten();
    const std::string erwartet[kapsolin::AnzahlZeilen] = {TextRot, TextGelb, TextGelb, TextGruen};
    for (int i = 1; i <= kapsolin::AnzahlZeilen; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(LichtText(i), erwartet[i - 1]);
    }
}

TEST_F(BarrierefreiheitTest, lightTextsFollowTheRowsWhenMoved) {
    DateiSchreiben(VierZeilen);
    Starten();
    Fokussieren(Name(2));
    Klicken("Button_hoch");
    ASSERT_EQ(Name(1)->text(), "B");
    EXPECT_EQ(LichtText(1), TextGelb);
    EXPECT_EQ(LichtText(2), TextRot);

    // Into an empty row: the text goes with the colour and the row left behind says nothing.
    Fokussieren(Name(4));
    Klicken("Button_runter");
    ASSERT_EQ(Name(5)->text(), "D");
    EXPECT_EQ(LichtText(5), TextGruen);
    EXPECT_EQ(LichtText(4), "");
}

TEST_F(BarrierefreiheitTest, saveLightSaysWhetherTodayIsAGoodDayToSave) {
    // Half a tablet a day: every second day after the saving date is a good one.
    const struct {
        std::string gespeichert;
        Ampelfarbe farbe;
        std::string text;
    } faelle[] = {
        {"08.03.2026", Ampelfarbe::clGreen, "grün: heute ist ein guter Tag zum Speichern"},
        {"09.03.2026", Ampelfarbe::clRed, "rot: heute ist kein guter Tag zum Speichern"},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.gespeichert);
        DateiSchreiben(Datei({"LetztesDatum=" + fall.gespeichert, "Medikament1=A",
                              "Einnahme1=" + Halb, "Vorrat1=100"}));
        Starten();
        Kreis* licht = Element<Kreis>("Shape11");
        ASSERT_EQ(licht->Fuellfarbe(), fall.farbe);
        EXPECT_EQ(Vorgelesen(licht, QAccessible::Description), fall.text);
        EXPECT_EQ(licht->toolTip().toStdString(), fall.text);
        TearDown();
    }
}

// The name field has a tooltip with the whole name. Qt offers a tooltip as the description of a
// field without one, and a screen reader then read the name twice: as the field's value and again
// as its description.
TEST_F(BarrierefreiheitTest, theNameFieldIsDescribedOnceNotByItsTooltip) {
    DateiSchreiben(VierZeilen);
    Starten();
    for (int i = 1; i <= kapsolin::AnzahlZeilen; ++i) {
        SCOPED_TRACE(i);
        QLineEdit* name = Name(i);
        EXPECT_EQ(Vorgelesen(name, QAccessible::Name), "Medikament " + std::to_string(i));
        EXPECT_EQ(Vorgelesen(name, QAccessible::Value), name->text().toStdString());
        EXPECT_EQ(Vorgelesen(name, QAccessible::Description), "Name des Medikaments");
    }
    EXPECT_EQ(Name(1)->toolTip(), "A");
}
