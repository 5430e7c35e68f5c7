/*
 * Checks how one row's name and Vorrat fields treat text that is wider than they are. The fixture
 * builds the row's controls in a bare window, sets a Fensterzeile on them and parks the focus in a
 * field outside the row. The tests then set or type long texts and read the cursor position, as a
 * cursor at 0 brings the beginning of the text into view. The last test sends a tooltip request to
 * the name field and measures what Qt really shows.
 */
#include "Fensterzeile.h"

#include "DosisListe.h"
#include "EinzeiligPruefer.h"
#include "Kreis.h"
#include "Meldungstext.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Must be wider than the 264 pixels of the name field and contain "Essen", as a later test finds
// its selection by searching for that word.
const QString LangerName =
    "Metoprololsuccinat 47,5 mg (morgens vor dem Essen einnehmen, nicht teilen)";
const QString LangerVorrat = "1234567890123456789012345";

// What the tooltip shows: Qt reads a text that might be markup as markup.
QString AngezeigterTipp() {
    const QString tipp = QToolTip::text();
    if (!Qt::mightBeRichText(tipp)) {
        return tipp;
    }
    // Resolves the markup as the tooltip's label does, so the result is what a reader sees:
    // `<p>&lt;b&gt;</p>` becomes `<b>`.
    QTextDocument dokument;
    dokument.setHtml(tipp);
    return dokument.toPlainText();
}

} // namespace

// One row's controls under the names the window gives them, as narrow as the window's, and a field
// of another row to take the focus.
class FensterzeileTest : public testing::Test {
protected:
    void SetUp() override {
        auto* name = new QLineEdit(&m_fenster);
        name->setObjectName("Edit_M1");
        name->setGeometry(0, 0, 264, 26);
        auto* dosis = new DosisListe(&m_fenster);
        dosis->setObjectName("ListBox_M1");
        dosis->setGeometry(270, 0, 100, 25);
        auto* vorrat = new QLineEdit(&m_fenster);
        vorrat->setObjectName("Edit_Vorrat1");
        vorrat->setGeometry(380, 0, 72, 26);
        for (const char* label : {"Label_Tage1", "Label_Datum1"}) {
            (new QLabel(&m_fenster))->setObjectName(label);
        }
        (new Kreis(&m_fenster))->setObjectName("Shape1");
        m_anderes = new QLineEdit(&m_fenster);
        m_anderes->setGeometry(0, 40, 264, 26);
        m_zeile.emplace(&m_fenster, 1, new EinzeiligPruefer(&m_fenster));
        m_fenster.resize(460, 80);
        m_fenster.show();
        m_fenster.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_fenster));
        Fokussieren(m_anderes);
    }
    // The tooltip belongs to the application, not to the fixture's window, and could carry over
    // into the next test.
    void TearDown() override { QToolTip::hideText(); }

    static void Fokussieren(QWidget* element) {
        element->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([element] { return element->hasFocus(); }));
    }

    // Declared before `m_zeile` and so destroyed after it: the row is gone before the window
    // deletes the controls.
    QWidget m_fenster;
    QLineEdit* m_anderes = nullptr;
    std::optional<Fensterzeile> m_zeile;
};

TEST_F(FensterzeileTest, aTextTheProgramSetsIsShownFromItsBeginning) {
    const std::string name = LangerName.toStdString();
    const std::string vorrat = LangerVorrat.toStdString();
    // Each case gives the long text to just one field; `namensfeld` says which one the loop then
    // checks.
    const struct {
        const char* weg;
        bool namensfeld;
        std::function<void(Fensterzeile&)> setzen;
    } faelle[] = {
        {"WerteZeigen, Name", true,
         [&](Fensterzeile& z) {
             z.WerteZeigen({name, "1 tgl.", "20"}, 2);
         }},
        {"WerteZeigen, Vorrat", false,
         [&](Fensterzeile& z) {
             z.WerteZeigen({"Ramipril", "1 tgl.", vorrat}, 2);
         }},
        {"InhaltSetzen, Name", true,
         [&](Fensterzeile& z) {
             z.InhaltSetzen(
                 {name, "1 tgl.", "20", "20", "30.03.2026", kapsolin::Ampelfarbe::clYellow});
         }},
        {"InhaltSetzen, Vorrat", false,
         [&](Fensterzeile& z) {
             z.InhaltSetzen({"Ramipril", "1 tgl.", vorrat, "", "", kapsolin::Ampelfarbe::clRed});
         }},
        {"VorratSetzen", false, [&](Fensterzeile& z) { z.VorratSetzen(vorrat); }},
        {"AnzeigeZeigen", false,
         [&](Fensterzeile& z) {
             z.AnzeigeZeigen({true, vorrat, "0", "10.03.2026", kapsolin::Ampelfarbe::clRed, 0});
         }},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.weg);
        QLineEdit* feld = fall.namensfeld ? m_zeile->Name() : m_zeile->Vorrat();
        const QString text = fall.namensfeld ? LangerName : LangerVorrat;
        // Otherwise the field would show its beginning wherever the cursor stands.
        ASSERT_GT(feld->fontMetrics().horizontalAdvance(text), feld->width());
        // Clearing makes every case a real change of text. setText() alone leaves the cursor at
        // the end, so a 0 afterwards shows that the row moved it back.
        feld->clear();
        fall.setzen(*m_zeile);
        EXPECT_EQ(feld->text(), text);
        EXPECT_FALSE(feld->hasFocus());
        EXPECT_EQ(feld->cursorPosition(), 0);
    }
}

TEST_F(FensterzeileTest, aFieldTheUserLeavesShowsTheBeginningOfItsText) {
    const struct {
        const char* fall;
        bool namensfeld;
        // Runs once the field has the focus: the key cases ask focusWidget() only then, so the key
        // lands in that field.
        std::function<void()> verlassen;
    } faelle[] = {
        {"Name, Tab", true, [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }},
        {"Name, Klick", true, [this] { QTest::mouseClick(m_anderes, Qt::LeftButton); }},
        {"Vorrat, Umschalt+Tab", false,
         [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier); }},
        {"Vorrat, Klick", false, [this] { QTest::mouseClick(m_anderes, Qt::LeftButton); }},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.fall);
        QLineEdit* feld = fall.namensfeld ? m_zeile->Name() : m_zeile->Vorrat();
        const QString text = fall.namensfeld ? LangerName : LangerVorrat;
        feld->clear();
        Fokussieren(feld);
        QTest::keyClicks(feld, text);
        // Typing leaves the cursor at the end; without this check the 0 below could be a place it
        // never left.
        ASSERT_EQ(feld->cursorPosition(), text.size());

        fall.verlassen();

        ASSERT_TRUE(QTest::qWaitFor([feld] { return !feld->hasFocus(); }));
        EXPECT_EQ(feld->text(), text);
        EXPECT_EQ(feld->cursorPosition(), 0);
    }
}

// The field's menu and another window take the focus only for a while: the selection stays for
// the menu's "Kopieren", the place for the user's return.
TEST_F(FensterzeileTest, aMenuOrAnotherWindowKeepsTheFieldsPlace) {
    const struct {
        const char* fall;
        std::function<QWidget*(QLineEdit*)> oeffnen; // gives what it opened
    } faelle[] = {
        {"Kontextmenü",
         [](QLineEdit* feld) -> QWidget* {
             // The caller owns this menu, so WA_DeleteOnClose frees it when the test closes it.
             QMenu* menue = feld->createStandardContextMenu();
             menue->setAttribute(Qt::WA_DeleteOnClose);
             menue->popup(feld->mapToGlobal(QPoint(5, 5)));
             // EXPECT rather than ASSERT: a fatal assertion returns without a value, which a
             // lambda with a result can't do.
             EXPECT_TRUE(
                 QTest::qWaitFor([menue] { return QApplication::activePopupWidget() == menue; }));
             return menue;
         }},
        {"anderes Fenster",
         [](QLineEdit*) -> QWidget* {
             auto* fenster = new QWidget;
             fenster->setAttribute(Qt::WA_DeleteOnClose);
             fenster->show();
             fenster->activateWindow();
             EXPECT_TRUE(QTest::qWaitForWindowActive(fenster));
             return fenster;
         }},
    };
    // "Essen" starts at position 44. Selecting 5 characters from there puts the cursor behind the
    // word, at 49, and that is the place that must survive.
    const qsizetype anfang = LangerName.indexOf("Essen");
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.fall);
        QLineEdit* feld = m_zeile->Name();
        feld->clear();
        Fokussieren(feld);
        QTest::keyClicks(feld, LangerName);
        feld->setSelection(anfang, 5);
        ASSERT_EQ(feld->selectedText(), "Essen");

        QWidget* offen = fall.oeffnen(feld);

        EXPECT_EQ(feld->selectedText(), "Essen");
        EXPECT_EQ(feld->cursorPosition(), anfang + 5);
        offen->close();
        // The next case needs this window active again, because Fokussieren() waits for
        // hasFocus(), which is false in an inactive window.
        m_fenster.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_fenster));
    }
}

// The tooltip shows the whole name as typed, markup included, in lines no wider than a reader's
// eye takes in; a name of absurd length its first few hundred characters.
TEST_F(FensterzeileTest, theNameFieldsTooltipShowsTheWholeNameInReadableLines) {
    // Twenty characters eleven times, cut to 200: ten words with blanks to break at. The next name
    // has none, so its lines must end inside the word.
    const QString mitLuecken = QString("Acetylsalicylsaeure ").repeated(11).left(200);
    const QString ohneLuecke = QString("Hydrochlorothiazid").repeated(12).left(200);
    const QString riesig = QString("Wort ").repeated(1000);
    const struct {
        QString name;
        QString gezeigt;
    } faelle[] = {
        {LangerName, LangerName},
        {"<b>X</b>", "<b>X</b>"},
        {"A  &lt; B", "A  &lt; B"},
        {mitLuecken, mitLuecken},
        {ohneLuecke, ohneLuecke},
        {riesig, riesig.left(TooltipZeichen) + "…"},
        {"", ""},
    };
    const QRect bildschirm = m_fenster.screen()->availableGeometry();
    for (const bool getippt : {false, true}) {
        for (const auto& fall : faelle) {
            SCOPED_TRACE((getippt ? "getippt: " : "gesetzt: ") + fall.name.left(40).toStdString());
            QLineEdit* feld = m_zeile->Name();
            if (getippt) {
                Fokussieren(feld);
                feld->selectAll();
                QTest::keyClicks(feld, fall.name);
                if (fall.name.isEmpty()) {
                    QTest::keyClick(feld, Qt::Key_Delete);
                }
            } else {
                // Puts another name in first, so that the empty name too is a change and has a
                // former tooltip to clear.
                feld->setText("vorher");
                m_zeile->WerteZeigen({fall.name.toStdString(), "1 tgl.", "20"}, 2);
            }
            ASSERT_EQ(feld->text(), fall.name);
            // The property holds the whole raw name, even one of 5000 characters; shortening and
            // line breaks belong to what is shown on request.
            EXPECT_EQ(feld->toolTip(), fall.name);

            QToolTip::hideText();
            // hideText() may hide the label with a delay, and the tooltip of the previous case
            // would then pass for this one's.
            ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
            const QPoint stelle(5, 5);
            QHelpEvent frage(QEvent::ToolTip, stelle, feld->mapToGlobal(stelle));
            QApplication::sendEvent(feld, &frage);
            EXPECT_EQ(QToolTip::isVisible(), !fall.name.isEmpty());
            if (fall.name.isEmpty()) {
                continue;
            }
            const QStringList zeilen = AngezeigterTipp().split('\n');
            // Joining without a separator must give the name back, so breaks may only be inserted:
            // a blank at the end of a line stays and none is added.
            EXPECT_EQ(zeilen.join(QString()), fall.gezeigt);
            const QFontMetrics schrift(QToolTip::font());
            for (const QString& zeile : zeilen) {
                // trimmed() leaves out a blank at a line's edge, which takes width but isn't seen.
                EXPECT_LE(schrift.horizontalAdvance(zeile.trimmed()), TooltipBreite)
                    << zeile.toStdString();
            }
            const QWidget* tipp = nullptr;
            for (QWidget* oben : QApplication::topLevelWidgets()) {
                if (oben->objectName() == "qtooltip_label" && oben->isVisible()) {
                    tipp = oben;
                }
            }
            ASSERT_NE(tipp, nullptr);
            EXPECT_LE(tipp->width(), TooltipBreite + 20);
            // The whole rectangle must lie on the screen, so a name broken into too many lines
            // fails by its height.
            EXPECT_TRUE(bildschirm.contains(tipp->geometry()))
                << tipp->width() << "x" << tipp->height();
        }
    }
}
