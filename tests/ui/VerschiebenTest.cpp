/*
 * Drives the real window through the two move buttons and checks that a row's contents, light,
 * highlight and focus travel together. Each test starts the window, with or without a prepared
 * file, takes snapshots of rows as displayed, moves the focus to choose the current row and then
 * clicks. Snapshots are compared after the click, so a swap shows up as two rows that have
 * exchanged their values. Moving also switches the window to edit mode, and the file keeps its old
 * order until the save click.
 */
#include "Farben.h"
#include "Fenster.h"

#include <QApplication>
#include <QScreen>
#include <QTest>

using kapsolin::Ampelfarbe;

namespace {

// Rows 2 to 5 hold B, C, D and E, saved today.
const std::string VierZeilen =
    Datei({"LetztesDatum=10.03.2026", "Medikament2=B", "Einnahme2=1 tgl.", "Vorrat2=5",
           "Medikament3=C", "Einnahme3=2 tgl.", "Vorrat3=100", "Medikament4=D", "Einnahme4=" + Halb,
           "Vorrat4=20", "Medikament5=E", "Einnahme5=3 tgl.", "Vorrat5=300"});

} // namespace

class VerschiebenTest : public FensterTest {
protected:
    // One row as the user sees it, held by value so that a snapshot outlives later moves. The
    // defaulted comparison covers each field, so a field added here is checked by the tests
    // without further code.
    struct Anzeige {
        QString name, dosis, vorrat, tage, datum;
        Ampelfarbe licht;
        bool operator==(const Anzeige&) const = default;
    };
    // The values are assigned by position. The first five are all strings, so a changed order
    // would still compile and mix them up.
    Anzeige ZeileLesen(int zeile) const {
        return {Name(zeile)->text(), GewaehlteDosis(zeile), Vorrat(zeile)->text(),
                Tage(zeile)->text(), Datum(zeile)->text(),  Licht(zeile)->Fuellfarbe()};
    }
    // The mode is read from the caption: the same button starts editing and, while it says
    // "Speichern", saves.
    bool ImBearbeitungsmodus() const {
        return Element<QPushButton>("Button_Bearbeiten")->text() == "Speichern";
    }
    // The centre of the row's circle as the screen shows it. The window's own pixels: grabbing the
    // widget would paint it anew and hide a circle that missed its repaint.
    QColor AufDemBildschirm(int zeile) const {
        // The grab takes its offset relative to the window, so the centre must be mapped out of
        // the circle's own coordinates first.
        Kreis* licht = Licht(zeile);
        const QPoint mitte = licht->mapTo(m_fenster.get(), licht->rect().center());
        return m_fenster->screen()
            ->grabWindow(m_fenster->winId(), mitte.x(), mitte.y(), 1, 1)
            .toImage()
            .pixelColor(0, 0);
    }
    // The highlighted row: the one whose two fields are yellow, 0 when none is.
    int MarkierteZeile() const {
        // Also checks that a row's two fields agree and that unmarked names have the standard
        // colour. With two marked rows it reports a failure and returns the lower one.
        int markiert = 0;
        for (int i = 1; i <= kapsolin::AnzahlZeilen; ++i) {
            const bool gelb = Gelb(Name(i), QPalette::Base);
            EXPECT_EQ(gelb, Gelb(Vorrat(i), QPalette::Base)) << i;
            if (gelb) {
                EXPECT_EQ(markiert, 0) << "two rows highlighted";
                markiert = i;
            } else {
                EXPECT_TRUE(Standardfarbe(Name(i), QPalette::Base)) << i;
            }
        }
        return markiert;
    }
};

TEST_F(VerschiebenTest, focusOnANameOrStockFieldHighlightsItsRow) {
    DateiSchreiben(VierZeilen);
    Starten();
    EXPECT_EQ(MarkierteZeile(), 0);
    EXPECT_FALSE(Gelb(Element("Panel_HochRunter"), QPalette::Window));

    Fokussieren(Name(3));
    EXPECT_EQ(MarkierteZeile(), 3);
    EXPECT_TRUE(Gelb(Element("Panel_HochRunter"), QPalette::Window));
    Fokussieren(Vorrat(7));
    EXPECT_EQ(MarkierteZeile(), 7);
    // A dose list does not make its row current.
    Fokussieren(Dosis(2));
    EXPECT_EQ(MarkierteZeile(), 7);
    EXPECT_FALSE(ImBearbeitungsmodus());
}

TEST_F(VerschiebenTest, threeUpClicksCarryTheMedicationToTheTop) {
    DateiSchreiben(VierZeilen);
    Starten();
    // Taken before the first click, since afterwards the row numbers no longer match the letters.
    // E is green and B red, so a light left behind in its old row would be noticed.
    const Anzeige b = ZeileLesen(2), c = ZeileLesen(3), d = ZeileLesen(4), e = ZeileLesen(5);
    ASSERT_EQ(e.licht, Ampelfarbe::clGreen);
    ASSERT_EQ(b.licht, Ampelfarbe::clRed);

    Fokussieren(Name(5));
    // Each click swaps E with the row above and the current row follows it: B C D E, B C E D, B E
    // C D, E B C D. The focus is set only once, before the loop.
    for (int klick = 0; klick < 3; ++klick) {
        Klicken("Button_hoch");
    }

    EXPECT_EQ(ZeileLesen(2), e);
    EXPECT_EQ(ZeileLesen(3), b);
    EXPECT_EQ(ZeileLesen(4), c);
    EXPECT_EQ(ZeileLesen(5), d);
    EXPECT_EQ(MarkierteZeile(), 2);
    // Repaints arrive through the event loop, so each circle gets up to a second to show its
    // colour.
    for (int i = 2; i <= 5; ++i) {
        SCOPED_TRACE(i);
        const QColor farbe = *FarbeVon(ZeileLesen(i).licht);
        EXPECT_TRUE(QTest::qWaitFor([&] { return AufDemBildschirm(i) == farbe; }, 1000))
            << AufDemBildschirm(i).name().toStdString() << " instead of "
            << farbe.name().toStdString();
    }
    EXPECT_TRUE(ImBearbeitungsmodus());
    EXPECT_TRUE(Name(2)->hasFocus());
    EXPECT_TRUE(Name(2)->selectedText().isEmpty());
    EXPECT_TRUE(m_beobachter.boxen.empty());

    // Only a save writes the new order.
    EXPECT_EQ(DateiLesen(), VierZeilen);
    Klicken("Button_Bearbeiten");
    EXPECT_EQ(DateiLesen(), Datei({"LetztesDatum=10.03.2026", "Medikament2=E", "Einnahme2=3 tgl.",
                                   "Vorrat2=300", "Medikament3=B", "Einnahme3=1 tgl.", "Vorrat3=5",
                                   "Medikament4=C", "Einnahme4=2 tgl.", "Vorrat4=100",
                                   "Medikament5=D", "Einnahme5=" + Halb, "Vorrat5=20"}));
}

TEST_F(VerschiebenTest, upThenDownRestoresBothRowsExceptAnEmptySelection) {
    Starten(); // no file: the lists have no selected entry
    Eintippen(Name(4), "X");
    DosisWaehlen(4, 2);
    Eintippen(Vorrat(4), "8");
    // Must follow all three inputs, because the snapshot has to include the dose and the stock.
    const Anzeige x = ZeileLesen(4);

    Fokussieren(Name(4));
    Klicken("Button_hoch");
    EXPECT_EQ(ZeileLesen(3), x);
    // The empty row took the old place; its empty selection arrives as "wählen".
    EXPECT_EQ(Name(4)->text(), "");
    EXPECT_EQ(GewaehlteDosis(4), "wählen");
    EXPECT_EQ(MarkierteZeile(), 3);

    Klicken("Button_runter");
    EXPECT_EQ(ZeileLesen(4), x);
    EXPECT_EQ(Name(3)->text(), "");
    EXPECT_EQ(GewaehlteDosis(3), "wählen");
    EXPECT_EQ(MarkierteZeile(), 4);
}

TEST_F(VerschiebenTest, clicksThatCannotMoveStillEnterEditMode) {
    const struct {
        int aktuell; // 0: no field has had the focus yet
        const char* knopf;
    } faelle[] = {
        {0, "Button_hoch"}, {0, "Button_runter"},  {2, "Button_runter"},
        {1, "Button_hoch"}, {10, "Button_runter"}, {6, "Button_hoch"},
    };
    // Rows 1 and 10 are filled, so only the end of the table can stop them. Row 2 has a stock but
    // no name and row 6 has no entry; neither may move.
    const std::string datei =
        Datei({"LetztesDatum=10.03.2026", "Medikament1=A", "Einnahme1=1 tgl.", "Vorrat1=5",
               "Medikament10=Z", "Einnahme10=1 tgl.", "Vorrat10=9", "Vorrat2=77"});
    for (const auto& fall : faelle) {
        SCOPED_TRACE(testing::Message() << fall.aktuell << " " << fall.knopf);
        DateiSchreiben(datei);
        Starten();
        if (fall.aktuell > 0) {
            Fokussieren(Vorrat(fall.aktuell));
        }
        std::vector<Anzeige> vorher;
        for (int i = 1; i <= kapsolin::AnzahlZeilen; ++i) {
            vorher.push_back(ZeileLesen(i));
        }
        ASSERT_FALSE(ImBearbeitungsmodus());

        Klicken(fall.knopf);

        EXPECT_TRUE(ImBearbeitungsmodus());
        EXPECT_TRUE(Bearbeitbar());
        for (int i = 1; i <= kapsolin::AnzahlZeilen; ++i) {
            EXPECT_EQ(ZeileLesen(i), vorher[static_cast<size_t>(i - 1)]) << i;
        }
        // In edit mode a second click does nothing either.
        Klicken(fall.knopf);
        EXPECT_TRUE(ImBearbeitungsmodus());
        EXPECT_EQ(ZeileLesen(1), vorher[0]);
        // Ends the window so that the next case starts in view mode with no current row, which the
        // cases with 0 depend on.
        Beenden();
    }
}

// A name of one blank counts as a name, unlike an empty one. A single click both enters edit mode
// and swaps the rows.
TEST_F(VerschiebenTest, nameOfBlanksMovesAndDownClickInViewModeMovesAtOnce) {
    DateiSchreiben(Datei({"LetztesDatum=10.03.2026", "Medikament1= ", "Einnahme1=1 tgl.",
                          "Vorrat1=40", "Medikament2=B", "Einnahme2=2 tgl.", "Vorrat2=4"}));
    Starten();
    const Anzeige blank = ZeileLesen(1), b = ZeileLesen(2);
    Fokussieren(Name(1));
    Klicken("Button_runter");
    EXPECT_TRUE(ImBearbeitungsmodus());
    EXPECT_EQ(ZeileLesen(2), blank);
    EXPECT_EQ(ZeileLesen(1), b);
    EXPECT_EQ(MarkierteZeile(), 2);
}
