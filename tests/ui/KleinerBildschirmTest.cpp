// The window on a screen lower and narrower than its design: 640 x 400, with the frame the
// offscreen platform puts around every window (see kleiner_bildschirm.json).

#include "Fenster.h"

#include <QApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {

const std::string Gespeichert =
    Datei({"LetztesDatum=10.03.2026", "Medikament1=Ramipril", "Einnahme1=1 tgl.", "Vorrat1=20"});

} // namespace

class KleinerBildschirmTest : public FensterTest {
protected:
    QScrollArea* Rollbereich() const { return Element<QScrollArea>("Rollbereich"); }

    // The part of the element the scroll area shows, in the element's own coordinates.
    QRect Sichtbar(const QWidget* element) const {
        const QWidget* sicht = Rollbereich()->viewport();
        const QRect lage(element->mapTo(sicht, QPoint(0, 0)), element->size());
        return lage.intersected(sicht->rect()).translated(-lage.topLeft());
    }
    bool GanzSichtbar(const QWidget* element) const { return Sichtbar(element) == element->rect(); }

    // Drags both scroll bars so that the element stands in the middle of what the window shows,
    // as far as they go.
    void HinRollen(const QWidget* element) {
        QScrollArea* bereich = Rollbereich();
        const QPoint imInhalt = element->mapTo(bereich->widget(), element->rect().center());
        const QSize sicht = bereich->viewport()->size();
        bereich->horizontalScrollBar()->setValue(imInhalt.x() - sicht.width() / 2);
        bereich->verticalScrollBar()->setValue(imInhalt.y() - sicht.height() / 2);
    }

    // A click where the element is now shown, delivered to the window as the desktop does: it
    // reaches whatever lies at that place.
    void KlickAufStelle(QWidget* element) {
        const QPoint stelle = element->mapTo(m_fenster.get(), element->rect().center());
        ASSERT_TRUE(m_fenster->rect().contains(stelle)) << element->objectName().toStdString();
        QTest::mouseClick(m_fenster->windowHandle(), Qt::LeftButton, {}, stelle);
    }

    QPoint Rollstand() const {
        return {Rollbereich()->horizontalScrollBar()->value(),
                Rollbereich()->verticalScrollBar()->value()};
    }
};

TEST_F(KleinerBildschirmTest, theFramedWindowFitsTheScreenAndScrollsToEveryControl) {
    DateiSchreiben(Gespeichert);
    Starten();
    const QRect verfuegbar = m_fenster->screen()->availableGeometry();
    ASSERT_LT(verfuegbar.height(), 507);
    ASSERT_LT(verfuegbar.width(), 737);
    EXPECT_TRUE(verfuegbar.contains(m_fenster->frameGeometry()))
        << m_fenster->frameGeometry().x() << "," << m_fenster->frameGeometry().y() << " "
        << m_fenster->frameGeometry().width() << "x" << m_fenster->frameGeometry().height();
    ASSERT_NE(Rollbereich(), nullptr);
    // The content keeps the design's size and places.
    EXPECT_EQ(Rollbereich()->widget()->size(), QSize(737, 507));
    EXPECT_EQ(Element("Button_Ende")->geometry(), QRect(565, 472, 131, 25));

    QStringList elemente{"Label1",
                         "Label_Tage",
                         "Label7",
                         "Label_Mitteilung",
                         "Label_Speichermitteilung",
                         "Shape11",
                         "Panel_HochRunter",
                         "Panel_Speichern",
                         "Button_Ende",
                         "Button_runter"};
    for (int i = 1; i <= kapsolin::AnzahlZeilen; ++i) {
        for (const char* spalte :
             {"Edit_M", "ListBox_M", "Edit_Vorrat", "Label_Tage", "Label_Datum", "Shape"}) {
            elemente << spalte + QString::number(i);
        }
    }
    for (const QString& name : elemente) {
        SCOPED_TRACE(name.toStdString());
        QWidget* element = Element(name);
        ASSERT_NE(element, nullptr);
        HinRollen(element);
        EXPECT_TRUE(GanzSichtbar(element));
    }
}

// Bearbeiten, a stock typed, Speichern and OK, each clicked where the window shows it.
TEST_F(KleinerBildschirmTest, everyButtonWorksWhereTheScrolledWindowShowsIt) {
    DateiSchreiben(Gespeichert);
    Starten();
    QPushButton* bearbeiten = Element<QPushButton>("Button_Bearbeiten");
    HinRollen(bearbeiten);
    KlickAufStelle(bearbeiten);
    ASSERT_EQ(bearbeiten->text(), "Speichern");

    HinRollen(Vorrat(1));
    KlickAufStelle(Vorrat(1));
    ASSERT_TRUE(Vorrat(1)->hasFocus());
    Vorrat(1)->selectAll();
    QTest::keyClicks(Vorrat(1), "50");

    HinRollen(bearbeiten);
    KlickAufStelle(bearbeiten);
    EXPECT_EQ(DateiLesen(), Datei({"LetztesDatum=10.03.2026", "Medikament1=Ramipril",
                                   "Einnahme1=1 tgl.", "Vorrat1=50"}));

    int beendet = 0;
    QObject::connect(Element<QPushButton>("Button_Ende"), &QPushButton::clicked,
                     [&beendet] { ++beendet; });
    HinRollen(Element("Button_Ende"));
    KlickAufStelle(Element("Button_Ende"));
    EXPECT_EQ(beendet, 1);
    EXPECT_TRUE(m_beobachter.boxen.empty());
}

TEST_F(KleinerBildschirmTest, aControlReachedWithTheKeyboardIsScrolledIntoView) {
    DateiSchreiben(Gespeichert);
    Starten();
    Fokussieren(Name(1));
    // The whole keyboard order once round, forwards and back.
    for (const Qt::KeyboardModifiers richtung : {Qt::NoModifier, Qt::ShiftModifier}) {
        QStringList erreicht;
        do {
            TasteDruecken(Qt::Key_Tab, richtung);
            QWidget* fokus = QApplication::focusWidget();
            ASSERT_NE(fokus, nullptr);
            erreicht << fokus->objectName();
            // Every stop is a control of the window, not the scroll area itself.
            ASSERT_TRUE(Rollbereich()->widget()->isAncestorOf(fokus))
                << erreicht.join(' ').toStdString();
            EXPECT_TRUE(GanzSichtbar(fokus)) << fokus->objectName().toStdString();
        } while (QApplication::focusWidget() != Name(1) && erreicht.size() < 40);
        EXPECT_EQ(erreicht.size(), 34) << erreicht.join(' ').toStdString();
    }

    // A click or the program's own focus leaves the view where the user put it.
    HinRollen(Name(1));
    const QPoint oben = Rollstand();
    Element("Button_Ende")->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(Rollstand(), oben);
    Element("Button_Bearbeiten")->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(Rollstand(), oben);
}

TEST_F(KleinerBildschirmTest, theKeyboardOrderAndTheFreeAreasMenuStayAsInTheDesign) {
    DateiSchreiben(Gespeichert);
    Starten();
    EXPECT_EQ(Tabreihenfolge(), EntwurfsTabreihenfolge());

    // A right click on the free area below the rows opens the window's menu.
    HinRollen(Element("Button_Ende"));
    const QPoint frei = Rollbereich()->widget()->mapTo(m_fenster.get(), QPoint(420, 450));
    ASSERT_TRUE(m_fenster->rect().contains(frei));
    QTest::mouseClick(m_fenster->windowHandle(), Qt::RightButton, {}, frei);
    QTest::qWait(50);
    ASSERT_EQ(m_beobachter.menues.size(), 1u);
    EXPECT_EQ(m_beobachter.menues[0],
              (QStringList{"Vorratsliste drucken…", "Vorratsliste als PDF speichern…"}));
}

// Ten long names, each without a dose and a stock: twenty lines are more than a small screen
// holds. The box keeps its first lines, says "…" for the rest, and its OK stays on the screen.
TEST_F(KleinerBildschirmTest, aBoxWithMoreLinesThanTheScreenHoldsEndsInAnEllipsis) {
    Starten();
    m_beobachter.boxen.clear();
    const QString name = "Metoprololsuccinat 47,5 mg morgens vor dem Essen einnehmen Nr. ";
    for (int i = 1; i <= kapsolin::AnzahlZeilen; ++i) {
        Eintippen(Name(i), name + QString::number(i));
        Eintippen(Vorrat(i), "0");
    }
    QPushButton* speichern = Element<QPushButton>("Button_Bearbeiten");
    HinRollen(speichern);
    KlickAufStelle(speichern);
    ASSERT_EQ(m_beobachter.boxen.size(), 1u);
    const GezeigteBox& box = m_beobachter.boxen[0];
    EXPECT_TRUE(m_fenster->screen()->availableGeometry().contains(box.rahmen))
        << box.rahmen.y() << " " << box.rahmen.width() << "x" << box.rahmen.height();
    EXPECT_TRUE(box.text.startsWith("Keine Dosis für Metoprololsuccinat"))
        << box.text.toStdString();
    EXPECT_TRUE(box.text.endsWith("\r\n…")) << box.text.toStdString();
    EXPECT_FALSE(QFile::exists(IniPfad()));
}
