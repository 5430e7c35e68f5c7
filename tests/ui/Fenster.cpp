/*
 * Drives a window in tests as a user would and deals with whatever opens on top of it. A timer
 * looks for visible menus, dialogs and message boxes, records what each shows and answers it as
 * the test has laid down. The fixture's helpers create, operate and end the window together with
 * its session. A box that runs its own event loop holds up the test's code, so its answer must be
 * queued before the click that opens it.
 */
#include "Fenster.h"

#include "Datenpfad.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTest>
#include <QTextDocument>
#include <algorithm>

BoxBeobachter::BoxBeobachter() {
    // The timer also fires inside the event loop of an exec(), so a box is answered while the
    // test's own call is still waiting for it.
    connect(&m_takt, &QTimer::timeout, this, &BoxBeobachter::Pruefen);
    m_takt.start(10);
}

namespace {

// A box's label wraps only at blanks: a word wider than the label runs past its edge.
QStringList ZuBreiteWoerter(const QMessageBox* box) {
    QStringList zuBreit;
    const auto* label = box->findChild<QLabel*>("qt_msgbox_label");
    if (label == nullptr) {
        return {"<kein Text>"};
    }
    // The text starts after the label's indent.
    const int breite = label->contentsRect().width() - std::max(0, label->indent());
    static const QRegularExpression Leerraum("\\s+");
    for (const QString& wort : label->text().split(Leerraum, Qt::SkipEmptyParts)) {
        // With a contents width of 200 and an indent of 10, a word of 190 pixels still fits and
        // one of 191 is reported; a negative indent counts as 0.
        if (label->fontMetrics().horizontalAdvance(wort) > breite) {
            zuBreit << wort;
        }
    }
    return zuBreit;
}

} // namespace

// Runs at each tick and passes over hidden widgets. A dialog or box that its answer doesn't close
// is met again at the next tick: it is recorded a second time and takes the next queued answer.
void BoxBeobachter::Pruefen() {
    for (QWidget* oben : QApplication::topLevelWidgets()) {
        if (!oben->isVisible()) {
            continue;
        }
        if (auto* menue = qobject_cast<QMenu*>(oben)) {
            QStringList eintraege;
            QAction* gewaehlt = nullptr;
            for (QAction* eintrag : menue->actions()) {
                if (!eintrag->isSeparator()) {
                    eintraege << eintrag->text();
                }
                // The text must match exactly, a mnemonic's `&` included. Of two equal entries the
                // last one wins, and the choice holds for later menus too.
                if (!menuewahl.isEmpty() && eintrag->text() == menuewahl) {
                    gewaehlt = eintrag;
                }
            }
            menues.push_back(eintraege);
            if (gewaehlt != nullptr) {
                menue->setActiveAction(gewaehlt);
                QTest::keyClick(menue, Qt::Key_Return);
            } else {
                QTest::keyClick(menue, Qt::Key_Escape);
            }
            continue;
        }
        auto* dialog = qobject_cast<QDialog*>(oben);
        // A QMessageBox is a QDialog as well; without this exclusion it would use up an answer
        // meant for other dialogs.
        if (dialog != nullptr && qobject_cast<QMessageBox*>(oben) == nullptr) {
            GezeigterDialog gezeigt{dialog->windowTitle(), {}, {}, dialog->frameGeometry()};
            for (const QLabel* label : dialog->findChildren<QLabel*>()) {
                gezeigt.texte << label->text();
            }
            for (const QPushButton* knopf : dialog->findChildren<QPushButton*>()) {
                gezeigt.knoepfe << knopf->text();
            }
            dialoge.push_back(gezeigt);
            QLineEdit* feld = dialog->findChild<QLineEdit*>();
            const DialogAntwort antwort =
                antworten.empty() ? DialogAntwort{{}, Qt::Key_Escape} : antworten.front();
            if (!antworten.empty()) {
                antworten.pop_front();
            }
            // Nothing in the field is cleared first, so the input replaces old text only where the
            // dialog has it selected.
            QWidget* ziel = feld != nullptr ? static_cast<QWidget*>(feld) : dialog;
            QTest::keyClicks(ziel, antwort.eingabe);
            QTest::keyClick(ziel, antwort.taste);
            continue;
        }
        auto* box = qobject_cast<QMessageBox*>(oben);
        if (box == nullptr) {
            continue;
        }
        const auto* label = box->findChild<QLabel*>("qt_msgbox_label");
        // AutoText leaves the choice to Qt: `<b>X</b>` is read as markup and gives false, plain
        // words give true. Formats other than these two count as not literal.
        const bool woertlich =
            label != nullptr &&
            (label->textFormat() == Qt::PlainText ||
             (label->textFormat() == Qt::AutoText && !Qt::mightBeRichText(label->text())));
        QStringList knopftexte;
        for (const QAbstractButton* knopf : box->buttons()) {
            knopftexte << knopf->text();
        }
        boxen.push_back({box->windowTitle(), box->text(), static_cast<int>(box->buttons().size()),
                         box->standardButtons() == QMessageBox::Ok,
                         box->icon() == QMessageBox::NoIcon, ZuBreiteWoerter(box), woertlich,
                         knopftexte,
                         box->defaultButton() != nullptr ? box->defaultButton()->text() : QString(),
                         box->escapeButton() != nullptr ? box->escapeButton()->text() : QString(),
                         box->frameGeometry()});
        if (!boxAntworten.empty()) {
            const std::variant<QString, Qt::Key> antwort = boxAntworten.front();
            boxAntworten.pop_front();
            if (const auto* taste = std::get_if<Qt::Key>(&antwort)) {
                QTest::keyClick(box, *taste);
                continue;
            }
            // A caption that fits no button leaves the box open, yet the answer is used up.
            for (QAbstractButton* knopf : box->buttons()) {
                if (knopf->text() == std::get<QString>(antwort)) {
                    knopf->click();
                }
            }
        } else if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
            ok->click();
        } else {
            box->reject();
        }
    }
}

void FensterTest::TearDown() {
    Beenden();
    for (QWidget* rest : QApplication::topLevelWidgets()) {
        rest->close();
    }
}

void FensterTest::DateiSchreiben(const std::string& inhalt) {
    QFile datei(IniPfad());
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
    ASSERT_EQ(datei.write(inhalt.data(), static_cast<qint64>(inhalt.size())),
              static_cast<qint64>(inhalt.size()));
}

std::optional<std::string> FensterTest::DateiLesen() const {
    QFile datei(IniPfad());
    if (!datei.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return datei.readAll().toStdString();
}

void FensterTest::Erzeugen() {
    ErzeugenIn(m_ordner.path());
}

void FensterTest::Beenden() {
    // The window was built on the session, so it must go first. Resetting a null pointer does
    // nothing, which lets TearDown() follow a test that ended the window itself.
    m_fenster.reset();
    m_sitzung.reset();
}

void FensterTest::ErzeugenIn(const QString& ordner, bool ordnerAnlegen, bool imTemporaerenOrdner) {
    // Without this, the assignment below would build the new session while the old one still lived
    // and held its lock.
    Beenden();
    m_sitzung = std::make_unique<kapsolin::Datensitzung>(
        kapsolin::IniPfadImOrdner(ordner.toStdString()), ordnerAnlegen, imTemporaerenOrdner);
    // The lambda reads `m_heute` at each call, so a test can move the date under a running window.
    m_fenster =
        std::make_unique<TForm_Kapsolin>([this] { return m_heute; }, *m_sitzung, m_druckwege);
}

void FensterTest::Starten() {
    Erzeugen();
    Zeigen();
}

void FensterTest::Zeigen() {
    m_fenster->show();
    QLabel* datum = Label("Label_Datum");
    ASSERT_TRUE(QTest::qWaitFor([datum] { return datum->text() != "heute"; }));
    m_fenster->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_fenster.get()));
}

QString FensterTest::GewaehlteDosis(int zeile) const {
    const auto gewaehlt = Dosis(zeile)->selectedItems();
    return gewaehlt.isEmpty() ? QString() : gewaehlt.first()->text();
}

void FensterTest::Klicken(const QString& knopf) {
    QTest::mouseClick(Element<QPushButton>(knopf), Qt::LeftButton);
}

void FensterTest::Fokussieren(QWidget* element) {
    // Without a window manager nothing hands the activation back after a message box.
    if (!m_fenster->isActiveWindow()) {
        m_fenster->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_fenster.get()));
    }
    // A line edit that gets the focus by Tab selects its whole text; with the mouse reason it
    // doesn't.
    element->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([element] { return element->hasFocus(); }))
        << element->objectName().toStdString();
}

void FensterTest::Eintippen(QLineEdit* feld, const QString& text) {
    Fokussieren(feld);
    feld->selectAll();
    QTest::keyClicks(feld, text);
    // Typing an empty text sends no key that would replace the selection, so Delete has to.
    if (text.isEmpty()) {
        QTest::keyClick(feld, Qt::Key_Delete);
    }
}

void FensterTest::DosisWaehlen(int zeile, int position) {
    QListWidget* liste = Dosis(zeile);
    QListWidgetItem* eintrag = liste->item(position);
    // Scrolling comes before visualItemRect(), whose rectangle is in viewport coordinates: for an
    // entry out of sight the click would miss the viewport.
    liste->scrollToItem(eintrag, QAbstractItemView::PositionAtTop);
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {},
                      liste->visualItemRect(eintrag).center());
}

void FensterTest::Rechtsklick(QWidget* element) {
    const QPoint stelle = element->mapTo(m_fenster.get(), element->rect().center());
    // Sent to the window's handle so that Qt finds the widget itself and raises the context-menu
    // event, which a click sent straight to a QWidget lacks.
    QTest::mouseClick(m_fenster->windowHandle(), Qt::RightButton, {}, stelle);
}

void FensterTest::TasteDruecken(Qt::Key taste, Qt::KeyboardModifiers tasten) {
    QTest::keyClick(m_fenster->windowHandle(), taste, tasten);
}

QStringList FensterTest::Tabreihenfolge() const {
    QStringList reihenfolge;
    QWidget* element = Name(1);
    // The focus chain is a ring, so the walk ends back at its start. Hidden and disabled controls
    // are listed too, as only the focus policy is asked.
    do {
        if (element->focusPolicy() & Qt::TabFocus) {
            reihenfolge << element->objectName();
        }
        element = element->nextInFocusChain();
    } while (element != Name(1));
    return reihenfolge;
}

QStringList FensterTest::EntwurfsTabreihenfolge() {
    QStringList reihenfolge;
    for (int i = 1; i <= 9; ++i) {
        reihenfolge << QString("Edit_M%1").arg(i) << QString("ListBox_M%1").arg(i)
                    << QString("Edit_Vorrat%1").arg(i);
    }
    return reihenfolge << "Button_Ende"
                       << "Edit_M10"
                       << "ListBox_M10"
                       << "Edit_Vorrat10"
                       << "Button_hoch"
                       << "Button_runter"
                       << "Button_Bearbeiten";
}

bool FensterTest::Gelb(QWidget* element, QPalette::ColorRole rolle) {
    return element->palette().color(rolle) == QColor(255, 255, 0);
}

bool FensterTest::Standardfarbe(QWidget* element, QPalette::ColorRole rolle) {
    return element->palette().color(rolle) == QApplication::palette(element).color(rolle);
}

bool FensterTest::Bearbeitbar() const {
    // One read-only field is enough for false, so false doesn't prove that all rows are locked.
    for (int i = 1; i <= kapsolin::AnzahlZeilen; ++i) {
        if (Name(i)->isReadOnly() || Vorrat(i)->isReadOnly()) {
            return false;
        }
    }
    return true;
}
