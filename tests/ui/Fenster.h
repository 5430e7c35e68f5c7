#pragma once

#include "Ampelfarbe.h"
#include "Datensitzung.h"
#include "Datum.h"
#include "Dosis.h"
#include "Kreis.h"
#include "TForm_Kapsolin.h"
#include "Testdaten.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <deque>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

// Failures show texts as text, not as a list of UTF-16 units.
inline void PrintTo(const QString& text, std::ostream* aus) {
    *aus << testing::PrintToString(text.toStdString());
}

// What a message box showed before the test closed it.
struct GezeigteBox {
    QString titel;
    QString text;
    int knoepfe;
    bool nurOk;
    bool ohneSymbol;
    QStringList abgeschnitten; // words wider than the box's text: cut off at its edge
    // The text is shown as it is: not read as markup.
    bool woertlich;
    QStringList knopftexte;
    QString standardknopf;
    QString escapeknopf;
    QRect rahmen; // with its frame, on the screen
};

// What another dialog showed: its title, its labels' texts and its buttons' captions.
struct GezeigterDialog {
    QString titel;
    QStringList texte;
    QStringList knoepfe;
    QRect rahmen;
};

// What the user types into a dialog's line edit, and the key pressed after it.
struct DialogAntwort {
    QString eingabe;
    Qt::Key taste;
};

// Reads and closes every message box as soon as it is shown, the way a user presses OK, or with the
// next of `boxAntworten`: a button's caption to click, or a key pressed on the box. A context
// menu gets its entries recorded and `menuewahl` picked (Escape when it has none); another dialog
// gets the next of `antworten` typed in (Escape when none is left).
class BoxBeobachter : public QObject {
public:
    BoxBeobachter();
    std::vector<GezeigteBox> boxen;
    std::vector<QStringList> menues;
    QString menuewahl;
    std::vector<GezeigterDialog> dialoge;
    std::deque<DialogAntwort> antworten;
    std::deque<std::variant<QString, Qt::Key>> boxAntworten;

private:
    void Pruefen();
    QTimer m_takt;
};

// A window on a temporary data folder with "today" fixed at 10.03.2026, 09:00.
class FensterTest : public testing::Test {
protected:
    void TearDown() override;

    void DateiSchreiben(const std::string& inhalt);
    std::optional<std::string> DateiLesen() const;
    QString IniPfad() const { return m_ordner.filePath("Kapsolin.ini"); }

    void Erzeugen();
    // A window with a session of its own on the data file in `ordner`, as a start of the program
    // makes them; `imTemporaerenOrdner` as where the program found its folder to be one the system
    // clears.
    void ErzeugenIn(const QString& ordner, bool ordnerAnlegen = false,
                    bool imTemporaerenOrdner = false);
    // Creates the window, shows it, waits until start-up has run and makes it the active window.
    void Starten();
    // The same for the window already created.
    void Zeigen();
    // Ends the window and its session, as the program's end does: the lock goes with them.
    void Beenden();

    template <typename T = QWidget> T* Element(const QString& name) const {
        T* element = m_fenster->findChild<T*>(name);
        if (element == nullptr) {
            ADD_FAILURE() << "no control " << name.toStdString();
        }
        return element;
    }
    QLineEdit* Name(int zeile) const { return Element<QLineEdit>(QString("Edit_M%1").arg(zeile)); }
    QListWidget* Dosis(int zeile) const {
        return Element<QListWidget>(QString("ListBox_M%1").arg(zeile));
    }
    QLineEdit* Vorrat(int zeile) const {
        return Element<QLineEdit>(QString("Edit_Vorrat%1").arg(zeile));
    }
    QLabel* Tage(int zeile) const { return Element<QLabel>(QString("Label_Tage%1").arg(zeile)); }
    QLabel* Datum(int zeile) const { return Element<QLabel>(QString("Label_Datum%1").arg(zeile)); }
    Kreis* Licht(int zeile) const { return Element<Kreis>(QString("Shape%1").arg(zeile)); }
    QLabel* Label(const QString& name) const { return Element<QLabel>(name); }

    // The text of the selected entry; empty when none is selected.
    QString GewaehlteDosis(int zeile) const;
    void Klicken(const QString& knopf);
    void Fokussieren(QWidget* element);
    void Eintippen(QLineEdit* feld, const QString& text);
    // Picks the dose as a user does: scrolls the list to it and clicks it.
    void DosisWaehlen(int zeile, int position);
    // A right click on the element, through the window as the desktop delivers it.
    void Rechtsklick(QWidget* element);
    // A key pressed on the window: it goes to whatever has the focus.
    void TasteDruecken(Qt::Key taste, Qt::KeyboardModifiers tasten = Qt::NoModifier);

    static bool Gelb(QWidget* element, QPalette::ColorRole rolle);
    static bool Standardfarbe(QWidget* element, QPalette::ColorRole rolle);
    bool Bearbeitbar() const;
    // The controls Tab reaches, in its order, from the first name field round to it again.
    QStringList Tabreihenfolge() const;
    // The design's order: rows 1 to 9, OK before row 10, then the arrows and Bearbeiten.
    static QStringList EntwurfsTabreihenfolge();

    QTemporaryDir m_ordner;
    BoxBeobachter m_beobachter;
    // No system dialog in a test: a test that prints puts its own ways in.
    Druckwege m_druckwege{[](QWidget*, const kapsolin::Vorratsliste&) {
                              ADD_FAILURE() << "printed without a test's printer";
                              return QString();
                          },
                          [](QWidget*, const QString&, const std::string&) {
                              ADD_FAILURE() << "asked for a PDF without a test's answer";
                              return QString();
                          }};
    kapsolin::Datumswert m_heute = kapsolin::test::TestHeute;
    std::unique_ptr<kapsolin::Datensitzung> m_sitzung;
    std::unique_ptr<TForm_Kapsolin> m_fenster;
};

using kapsolin::test::Datei;
using kapsolin::test::Halb;
using kapsolin::test::Viertel;
