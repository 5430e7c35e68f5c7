/*
 * Compares the window with literal figures for place, size, font, text and colour, so a control
 * that shifts by one pixel fails a test. Tests built on FensterTest make the window with Erzeugen,
 * which leaves the placeholders in the labels, or write a data file and call Starten when real
 * values or colours are needed. They then look controls up by object name and read their
 * properties. The two Fensterstelle tests need no window: they feed tables of screen areas to the
 * functions that work out where the window goes and how large it is. The expected numbers depend
 * on each other, so a control that is moved on purpose may need changes in more than one table.
 */
#include "Fenster.h"
#include "Fensterstelle.h"

#include <QApplication>
#include <QDate>
#include <QFontInfo>
#include <QImage>
#include <QLocale>
#include <QScreen>
#include <limits>

using kapsolin::Ampelfarbe;

TEST_F(FensterTest, windowHasItsFixedSizePlaceAndCaption) {
    Erzeugen();
    EXPECT_EQ(m_fenster->objectName(), "Form_Kapsolin");
    EXPECT_EQ(m_fenster->size(), QSize(737, 507));
    // Equal minimum and maximum leave the user no way to resize the window, although the flags
    // checked below include a maximise button. This needs a screen that holds the framed window;
    // on a smaller one the window gets less than 737 x 507 and scrolls.
    EXPECT_EQ(m_fenster->minimumSize(), QSize(737, 507));
    EXPECT_EQ(m_fenster->maximumSize(), QSize(737, 507));
    // The design's place, where the whole window fits on the screen.
    const QRect verfuegbar = m_fenster->screen()->availableGeometry();
    // The expected place is worked out from the real screen. The added 16 x 40 is room for a
    // frame, so 753 x 547 has to fit: on an area of 1920 x 1040 at the origin the place stays at
    // 350, 250, and on one 1024 wide x would become 1024 - 753 = 271.
    EXPECT_EQ(m_fenster->pos(),
              SichtbareStelle({350, 250}, m_fenster->size() + QSize(16, 40), verfuegbar));
    EXPECT_EQ(m_fenster->windowTitle(), "Wie lange komme ich mit meinen Kapsolin aus ?");
    const Qt::WindowFlags flags = m_fenster->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowCloseButtonHint));
    // The icon built into the program shows the drawing pixel for pixel, compared in the
    // premultiplied form a pixmap keeps.
    const QImage gezeichnet = QImage(QStringLiteral(KAPSOLIN_SYMBOL_PNG))
                                  .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // A file that cannot be loaded gives a null image, and two null images compare equal. Without
    // this stop the pixel comparison below could pass with neither picture present.
    ASSERT_FALSE(gezeichnet.isNull());
    EXPECT_EQ(m_fenster->windowIcon().availableSizes(), QList<QSize>{QSize(48, 48)});
    EXPECT_EQ(m_fenster->windowIcon().pixmap(48, 48).toImage().convertToFormat(
                  QImage::Format_ARGB32_Premultiplied),
              gezeichnet);
    EXPECT_EQ(QCoreApplication::applicationVersion(), "1.1.0.0");
    // ProductVersion and Comments are dynamic properties of the application object. One that was
    // not set would read as an empty string, so a missing entry fails here too.
    EXPECT_EQ(qApp->property("ProductVersion").toString(), "1.1 vom 15.10.2025");
    EXPECT_EQ(qApp->property("Comments").toString(),
              "Programm zum Beobachten des Medikamentenvorrats");
}

// Qt's own dialogs show dates and sizes in German whatever the session's language.
TEST(Anwendung, qtsOwnFormatsAreGermanWhateverTheSessionSpeaks) {
    // A QLocale made without arguments is the default of the whole process, so these checks cover
    // code that never names a locale.
    EXPECT_EQ(QLocale().language(), QLocale::German);
    // 17377 / 1024 is 16.9697, shown with two decimals and a German comma.
    EXPECT_EQ(QLocale().formattedDataSize(17377), "16,97 KiB");
    EXPECT_EQ(QLocale().toString(QDate(2026, 12, 15), "d. MMM"), "15. Dez.");
}

// The right and bottom edges are pulled in first, then the left and top edges have the last word.
// At a width of 1086 the window would end at 350 + 737 = 1087, one too far, so x becomes 1086 -
// 737 = 349. On the area 640 x 450 starting at 0, 30 the first step gives x = 640 - 737 = -97 and
// y = 480 - 507 = -27; the second raises them to 0 and 30, so the top left corner stays reachable
// even where the rest does not fit.
TEST(Fensterstelle, keepsThePlaceWhereTheWindowFitsElseMovesItInTopLeftFirst) {
    const QSize fenster(737, 507);
    const struct {
        const char* name;
        QRect verfuegbar;
        QPoint stelle;
    } faelle[] = {
        {"fits", {0, 0, 1920, 1040}, {350, 250}},
        {"fits exactly", {0, 0, 1087, 757}, {350, 250}},
        {"one pixel too far right", {0, 0, 1086, 757}, {349, 250}},
        {"one pixel too low", {0, 0, 1087, 756}, {350, 249}},
        {"1280 x 720 less a task bar of 40", {0, 0, 1280, 680}, {350, 173}},
        {"1024 x 768", {0, 0, 1024, 768}, {287, 250}},
        {"above the available area", {0, 300, 1024, 600}, {287, 300}},
        {"a second screen to the left", {-1280, 0, 1280, 1024}, {-737, 250}},
        {"smaller than the window", {0, 30, 640, 450}, {0, 30}},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        EXPECT_EQ(SichtbareStelle({350, 250}, fenster, fall.verfuegbar), fall.stelle);
    }
}

// The window keeps the design's size wherever it fits with its frame; elsewhere it takes what the
// available area leaves, with room for the scroll bars its content then needs.
TEST(Fensterstelle, aWindowThatDoesNotFitTakesTheAreaAndScrollsWhereItLacksRoom) {
    const QSize entwurf(737, 507);
    // Thickness of a scroll bar. A bar needed in one direction costs this much in the other: the
    // full content beside a vertical bar needs 737 + 14 = 751 in width, and above a horizontal bar
    // 507 + 14 = 521 in height.
    constexpr int Leiste = 14;
    // QMargins takes left, top, right, bottom. This frame adds 2 to the width and 27 to the
    // height, the next one 16 and 40. The expected size is the window without its frame, while the
    // expected place is where the framed window starts.
    const QMargins openbox(1, 22, 1, 5);
    const QMargins windows150(8, 32, 8, 8);
    const struct {
        const char* name;
        QRect verfuegbar;
        QMargins rahmen;
        Fensterlage lage;
    } faelle[] = {
        {"fits", {0, 0, 1920, 1040}, windows150, {{350, 250}, entwurf, false}},
        {"fits exactly", {0, 0, 753, 547}, windows150, {{0, 0}, entwurf, false}},
        {"a second screen to the left",
         {-1280, 0, 1280, 600},
         windows150,
         {{-753, 53}, entwurf, false}},
        // One line too few: the vertical bar then takes width the screen does not have either.
        {"one line too low", {0, 0, 753, 546}, windows150, {{0, 0}, {737, 506}, true}},
        {"1280 x 720 at 150 %", {0, 0, 853, 480}, openbox, {{100, 0}, {751, 453}, true}},
        {"1366 x 768 at 150 % less a task bar",
         {0, 0, 910, 485},
         windows150,
         {{143, 0}, {751, 445}, true}},
        {"a task bar at the top", {0, 40, 853, 440}, openbox, {{100, 40}, {751, 413}, true}},
        {"too narrow only", {0, 0, 700, 1000}, openbox, {{0, 250}, {698, 521}, true}},
        {"too narrow, and the bar makes it too low",
         {0, 0, 700, 537},
         openbox,
         {{0, 0}, {698, 510}, true}},
        {"too low, and the bar makes it too narrow",
         {0, 0, 745, 500},
         openbox,
         {{0, 0}, {743, 473}, true}},
        {"a tiny screen", {0, 0, 320, 200}, openbox, {{0, 0}, {318, 173}, true}},
        {"smaller than the least the window keeps",
         {0, 0, 100, 100},
         openbox,
         {{0, 0}, {160, 120}, true}},
    };
    // Traced for 853 x 480 with the openbox frame: 480 - 27 leaves 453 lines, fewer than 507, so a
    // vertical bar is needed and the width grows to 751. Framed that is 753 wide, so x moves from
    // 350 to 853 - 753 = 100. With 700 x 537 the width is short first; the horizontal bar then
    // asks for 521 lines where only 510 are left, so both directions are cut to the area. Below
    // 160 x 120 the window shrinks no further, even if it then overhangs the screen.
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        const Fensterlage lage =
            FensterlageFuer({350, 250}, entwurf, fall.rahmen, fall.verfuegbar, Leiste);
        EXPECT_EQ(lage.Stelle, fall.lage.Stelle);
        EXPECT_EQ(lage.Groesse, fall.lage.Groesse);
        EXPECT_EQ(lage.Rollen, fall.lage.Rollen);
    }
}

TEST_F(FensterTest, controlsSitWhereTheDescriptionPutsThem) {
    Erzeugen();
    const struct {
        const char* name;
        const char* klasse;
        // Measured from the window's corner even for controls inside a panel. A width of 0 means
        // that only the position is compared.
        QRect imFenster;
    } faelle[] = {
        {"Label1", "QLabel", {16, 8, 0, 18}},
        {"Label6", "QLabel", {237, 8, 0, 18}},
        {"Label2", "QLabel", {16, 40, 0, 19}},
        {"Label7", "QLabel", {589, 40, 0, 19}},
        {"Label_Mitteilung", "QLabel", {16, 408, 0, 18}},
        {"Button_Ende", "QPushButton", {565, 472, 131, 25}},
        {"Panel_HochRunter", "QFrame", {186, 435, 90, 68}},
        {"Button_hoch", "QPushButton", {193, 438, 75, 28}},
        {"Button_runter", "QPushButton", {193, 469, 75, 28}},
        {"Panel_Speichern", "QFrame", {8, 461, 144, 42}},
        {"Button_Bearbeiten", "QPushButton", {16, 469, 131, 25}},
        {"Shape11", "Kreis", {64, 432, 33, 25}},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        QWidget* element = Element(fall.name);
        ASSERT_NE(element, nullptr);
        EXPECT_STREQ(element->metaObject()->className(), fall.klasse);
        // A widget's own geometry counts from its parent, so it is mapped to the window first.
        // Button_hoch sits 7, 3 inside a panel at 186, 435 and must come out as 193, 438.
        const QRect lage(element->mapTo(m_fenster.get(), QPoint(0, 0)), element->size());
        EXPECT_EQ(lage.topLeft(), fall.imFenster.topLeft());
        // Labels sized to their text have the width their text needs.
        if (fall.imFenster.width() > 0) {
            EXPECT_EQ(lage.size(), fall.imFenster.size());
        }
    }
    // The save hint stands at 328 or, where the message needs the room, right after it.
    const QRect mitteilung = Label("Label_Mitteilung")->geometry();
    const QRect hinweis = Label("Label_Speichermitteilung")->geometry();
    EXPECT_EQ(hinweis.y(), 408);
    EXPECT_GE(hinweis.x(), 328);
    EXPECT_GT(hinweis.x(), mitteilung.right());
    EXPECT_EQ(Element("Button_hoch")->parentWidget(), Element("Panel_HochRunter"));
    // This button lies within the panel's rectangle, which spans 435 to 503 in height, yet it is a
    // child of the window and not of the panel. It therefore has to be stacked above the panel to
    // be seen, and it does not move along with it.
    EXPECT_EQ(Element("Button_runter")->parentWidget(), m_fenster.get());
    EXPECT_EQ(Element("Button_Bearbeiten")->parentWidget(), Element("Panel_Speichern"));
}

TEST_F(FensterTest, eachValueOfTheTopLineStandsJustAfterItsCaption) {
    // Before start-up the values show their placeholders, after it the dates and days.
    for (const bool gestartet : {false, true}) {
        SCOPED_TRACE(gestartet);
        DateiSchreiben(Datei(
            {"LetztesDatum=05.03.2026", "Medikament1=Ramipril", "Einnahme1=1 tgl.", "Vorrat1=20"}));
        if (gestartet) {
            Starten();
        } else {
            Erzeugen();
        }
        const struct {
            const char* beschriftung;
            QPoint stelle;
            const char* wert;
            const char* danach; // the next caption, which the value must not reach
        } paare[] = {
            {"Label1", {16, 8}, "Label_Datum", "Label6"},
            {"Label6", {237, 8}, "Label_Altdatum", "Label_Vergangen"},
            {"Label_Vergangen", {464, 8}, "Label_Tage", nullptr},
        };
        for (const auto& paar : paare) {
            SCOPED_TRACE(paar.wert);
            QLabel* beschriftung = Label(paar.beschriftung);
            QLabel* wert = Label(paar.wert);
            EXPECT_EQ(beschriftung->pos(), paar.stelle);
            EXPECT_EQ(wert->y(), paar.stelle.y());
            // QRect::right() is the last column inside the rectangle, one less than left plus
            // width, hence the + 1. A caption at 16 that is 100 wide has right() 115; a value at
            // 120 then stands 4 pixels away.
            const int abstand = wert->x() - (beschriftung->geometry().right() + 1);
            EXPECT_GE(abstand, 3);
            EXPECT_LE(abstand, 5);
            // Each label is as wide as its text.
            EXPECT_GE(beschriftung->width(),
                      beschriftung->fontMetrics().horizontalAdvance(beschriftung->text()));
            EXPECT_GE(wert->width(), wert->fontMetrics().horizontalAdvance(wert->text()));
            // The last pair has nothing to its right in this line, so there is no limit to check.
            if (paar.danach != nullptr) {
                EXPECT_LT(wert->geometry().right(), Label(paar.danach)->x());
            }
        }
        Beenden();
    }
}

TEST_F(FensterTest, rowControlsSitWhereTheDescriptionPutsThem) {
    Erzeugen();
    // The first step is 34 pixels and the others are 32, so the tops are listed and not
    // calculated.
    const int basis[] = {78, 112, 144, 176, 208, 240, 272, 304, 336, 368};
    const struct {
        const char* name;
        const char* klasse;
        int links, obenAbBasis, breite, hoehe;
        Qt::Alignment ausrichtung; // horizontal; none for the lists and circles
    } spalten[] = {
        {"Edit_M", "QLineEdit", 16, 0, 264, 26, Qt::AlignLeft},
        {"ListBox_M", "QListWidget", 288, 0, 100, 25, {}},
        {"Edit_Vorrat", "QLineEdit", 405, 0, 72, 26, Qt::AlignHCenter},
        {"Label_Tage", "QLabel", 506, 5, 40, 18, Qt::AlignRight},
        {"Label_Datum", "QLabel", 589, 5, 80, 18, Qt::AlignRight},
        {"Shape", "Kreis", 685, -1, 33, 25, {}},
    };
    for (int zeile = 1; zeile <= kapsolin::AnzahlZeilen; ++zeile) {
        for (const auto& spalte : spalten) {
            const QString name = spalte.name + QString::number(zeile);
            SCOPED_TRACE(name.toStdString());
            QWidget* element = Element(name);
            ASSERT_NE(element, nullptr);
            EXPECT_STREQ(element->metaObject()->className(), spalte.klasse);
            // Rows count from 1 and the table from 0. For Label_Tage3 the top is 144 + 5 = 149;
            // for Shape1 it is 78 - 1 = 77.
            QRect erwartet(spalte.links, basis[zeile - 1] + spalte.obenAbBasis, spalte.breite,
                           spalte.hoehe);
            // Row 1's two exceptions.
            if (name == "ListBox_M1") {
                erwartet.moveTop(77);
            } else if (name == "Label_Tage1") {
                // moveLeft and moveTop shift the rectangle and keep its size, where setLeft or
                // setTop would stretch it.
                erwartet.moveLeft(504);
            }
            // With the window as the direct parent, geometry() is already in window coordinates
            // and needs no mapping.
            EXPECT_EQ(element->parentWidget(), m_fenster.get());
            EXPECT_EQ(element->geometry(), erwartet);
            Qt::Alignment ausrichtung;
            if (const auto* feld = qobject_cast<QLineEdit*>(element)) {
                ausrichtung = feld->alignment();
            } else if (const auto* label = qobject_cast<QLabel*>(element)) {
                ausrichtung = label->alignment();
            }
            // Fields and labels also carry a vertical flag, which the mask removes. Lists and
            // circles match neither cast above, so their alignment stays empty and equals the {}
            // in the table.
            EXPECT_EQ(ausrichtung & Qt::AlignHorizontal_Mask, spalte.ausrichtung);
        }
    }
}

TEST_F(FensterTest, controlsHaveTheirFontsCaptionsAndStates) {
    Erzeugen();
    m_fenster->show();
    const struct {
        const char* name;
        int pixel;
        bool fett;
    } schriften[] = {
        {"Label1", 16, false},
        {"Label2", 16, true},
        {"Label7", 16, true},
        {"Label_Tage3", 16, false},
        {"Edit_M1", 16, false},
        {"ListBox_M4", 16, false},
        {"Edit_Vorrat9", 16, false},
        {"Button_Ende", 16, false},
        {"Button_hoch", 19, true},
        {"Button_runter", 19, true},
        {"Button_Bearbeiten", 16, false},
    };
    for (const auto& fall : schriften) {
        SCOPED_TRACE(fall.name);
        const QFont schrift = Element(fall.name)->font();
        EXPECT_EQ(schrift.family(), "Arial");
        // A font set in points reports -1 here, so this also proves that the size is fixed in
        // pixels and does not follow the screen's resolution.
        EXPECT_EQ(schrift.pixelSize(), fall.pixel);
        EXPECT_EQ(schrift.bold(), fall.fett);
    }

    EXPECT_EQ(Element<QPushButton>("Button_hoch")->text(),
              QString::fromUtf8("\xE2\xAC\x86\xEF\xB8\x8F"));
    EXPECT_EQ(Element<QPushButton>("Button_runter")->text(),
              QString::fromUtf8("\xE2\xAC\x87\xEF\xB8\x8F"));
    EXPECT_EQ(Element<QPushButton>("Button_Ende")->text(), "OK");
    EXPECT_EQ(Element<QPushButton>("Button_Bearbeiten")->text(), "Bearbeiten");
    EXPECT_EQ(Label("Label_Datum")->text(), "heute");
    EXPECT_EQ(Label("Label_Altdatum")->text(), "noch keines");
    EXPECT_EQ(Label("Label_Vergangen")->text(), "Tage vergangen:");
    EXPECT_EQ(Label("Label_Mitteilung")->text(), "zum Ändern den Bearbeiten-Button drücken");
    EXPECT_EQ(Label("Label_Speichermitteilung")->text(), "(optimaler Zeitpunkt: heute)");

    // The texts are the model's dose table, whose bytes the model's tests hold.
    const auto& dosen = kapsolin::Dosisliste;
    for (int i = 1; i <= kapsolin::AnzahlZeilen; ++i) {
        SCOPED_TRACE(i);
        QListWidget* liste = Dosis(i);
        // Stops the test on a different count, because the loop below uses the list's positions as
        // indexes into the dose table.
        ASSERT_EQ(liste->count(), static_cast<int>(dosen.size()));
        for (int position = 0; position < liste->count(); ++position) {
            EXPECT_EQ(liste->item(position)->text().toStdString(),
                      dosen[static_cast<std::size_t>(position)]);
        }
        EXPECT_EQ(liste->selectionMode(), QAbstractItemView::SingleSelection);
        EXPECT_TRUE(liste->selectedItems().isEmpty());
        EXPECT_EQ(liste->visualItemRect(liste->item(0)).height(), 18);
        // One entry at a time: the second lies outside the visible part of the list.
        EXPECT_FALSE(liste->viewport()->rect().intersects(liste->visualItemRect(liste->item(1))));
        EXPECT_TRUE(Name(i)->isReadOnly());
        EXPECT_TRUE(Vorrat(i)->isReadOnly());
        EXPECT_TRUE(Name(i)->text().isEmpty());
        // No length limit: a value cut on screen would be saved cut.
        EXPECT_EQ(Name(i)->maxLength(), std::numeric_limits<int>::max());
        // QLineEdit starts with a limit of 32767 characters, so the window has to raise it
        // explicitly for this to hold.
        EXPECT_EQ(Vorrat(i)->maxLength(), std::numeric_limits<int>::max());
        EXPECT_EQ(Name(i)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
        EXPECT_EQ(Vorrat(i)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        EXPECT_EQ(Tage(i)->text(), "???");
        EXPECT_EQ(Datum(i)->text(), "???");
        EXPECT_EQ(Tage(i)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        EXPECT_EQ(Licht(i)->Fuellfarbe(), Ampelfarbe::clGreen);
    }
    // This light comes after those of the ten rows, so the loop does not reach it.
    EXPECT_EQ(Licht(11)->Fuellfarbe(), Ampelfarbe::clGreen);
    EXPECT_FALSE(Label("Label_Speichermitteilung")->isHidden());
}

TEST_F(FensterTest, keyboardOrderPutsTheEndButtonBeforeRowTen) {
    Erzeugen();
    // The expected order comes from the fixture and is shared with the small-screen test, which
    // checks it again after start-up. A wanted change to the order belongs there.
    EXPECT_EQ(Tabreihenfolge(), EntwurfsTabreihenfolge());
}

// The style draws a button's outline from its window colour: a coloured panel frames the button on
// it, but the button's edge keeps its ordinary colour.
TEST_F(FensterTest, buttonsOnColouredPanelsKeepTheirOrdinaryOutline) {
    DateiSchreiben(Datei({"LetztesDatum=10.03.2026"}));
    Starten();
    Klicken("Button_Bearbeiten");
    Fokussieren(Name(1));
    // These two checks make sure that both panels really are coloured at this moment. On plain
    // panels the loop below would pass without proving anything.
    ASSERT_FALSE(Standardfarbe(Element("Panel_Speichern"), QPalette::Window));
    ASSERT_TRUE(Gelb(Element("Panel_HochRunter"), QPalette::Window));
    for (const char* knopf : {"Button_Bearbeiten", "Button_hoch", "Button_runter"}) {
        SCOPED_TRACE(knopf);
        // Qt hands a parent's palette down to its children. Button_Bearbeiten and Button_hoch are
        // children of the coloured panels, so they would take on the panel's colour unless they
        // have a window colour of their own.
        EXPECT_TRUE(Standardfarbe(Element(knopf), QPalette::Window));
    }
}

// The dose lists are drawn for entries 18 pixels high, whatever the line height of the font.
TEST_F(FensterTest, doseEntriesKeepTheirHeightWithATallerFont) {
    const QFont ueblich = QApplication::font();
    QFont hoch = ueblich;
    hoch.setPixelSize(30);
    // Set before the window is created, so the lists are built with the tall font from the start.
    // At 30 pixels a line of text is higher than the 18 that an entry may take.
    QApplication::setFont(hoch);
    Erzeugen();
    m_fenster->show();
    for (int i : {1, 10}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Dosis(i)->visualItemRect(Dosis(i)->item(0)).height(), 18);
        EXPECT_EQ(Dosis(i)->visualItemRect(Dosis(i)->item(5)).height(), 18);
    }
    // The application font is shared by every test in the process, so it has to be put back. The
    // checks above are EXPECTs, which carry on after a failure; an ASSERT there would return early
    // and leave the tall font to the tests that follow.
    QApplication::setFont(ueblich);
}
