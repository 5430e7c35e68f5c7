#include "TForm_Kapsolin.h"

#include "Anfangsanzeige.h"
#include "Barrierefreiheit.h"
#include "Datendatei.h"
#include "Dosis.h"
#include "EinzeiligPruefer.h"
#include "Farben.h"
#include "Fehlerkontrolle.h"
#include "Feldtext.h"
#include "Kreis.h"
#include "Meldungstext.h"
#include "Packung.h"
#include "PackungDialog.h"
#include "Symbolpunkte.h"
#include "VorratAnpassen.h"
#include "Vorratsliste.h"
#include "Vorratsrechnung.h"
#include "Zeichensatz.h"
#include "ui_TForm_Kapsolin.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPixmap>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>
#include <exception>
#include <limits>
#include <string_view>
#include <utility>

using kapsolin::Ampelfarbe;

namespace {

const char* const HinweisAnsicht = "zum Ändern den Bearbeiten-Button drücken";
const char* const HinweisBearbeiten = "nach Änderung der Daten Speichern drücken";
const char* const HinweisErsteBenutzung =
    "noch keine Daten vorhanden, bitte eingeben und speichern";
const char* const HinweisLesefehler =
    "Bearbeiten nicht möglich, weil Kapsolin.ini beim Start nicht gelesen werden konnte.";

QString Text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// Every box of the program has the caption "Fehler" and no icon.
void FehlerboxZeigen(QWidget* eltern, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, "Fehler", QString(), QMessageBox::Ok, eltern);
    // Names come from the user: never read them as markup.
    box.setTextFormat(Qt::PlainText);
    const auto* label = box.findChild<QLabel*>("qt_msgbox_label");
    box.setText(
        LangeWoerterKuerzen(text, label != nullptr ? label->fontMetrics() : box.fontMetrics()));
    box.exec();
}

// Labels marked in the window description as sized to their text follow every new text.
void Beschriften(QLabel* label, const QString& text) {
    label->setText(text);
    if (label->property("autoSize").toBool()) {
        label->adjustSize();
    }
}

} // namespace

namespace {

// What the application font leaves open: bold column headers and larger bold arrows. Only the
// attributes set here are the controls' own; the rest comes from the application font.
void SchriftenSetzen(Ui::TForm_Kapsolin& ui) {
    QFont fett;
    fett.setBold(true);
    for (QLabel* kopf : {ui.Label2, ui.Label3, ui.Label4, ui.Label5, ui.Label7}) {
        kopf->setFont(fett);
    }
    QFont pfeil;
    pfeil.setPixelSize(19);
    pfeil.setBold(true);
    ui.Button_hoch->setFont(pfeil);
    ui.Button_runter->setFont(pfeil);
}

// The captions of the top line run wider in the fonts here than in the layout's: each value keeps
// its place unless that leaves less than 3 or more than 5 pixels after its caption.
void WerteNebenBeschriftungen(Ui::TForm_Kapsolin& ui) {
    constexpr int Mindestabstand = 3;
    constexpr int Hoechstabstand = 5;
    for (const auto& [beschriftung, wert] :
         {std::pair{ui.Label1, ui.Label_Datum}, std::pair{ui.Label6, ui.Label_Altdatum},
          std::pair{ui.Label_Vergangen, ui.Label_Tage}}) {
        const int ende = beschriftung->geometry().right() + 1;
        wert->move(std::clamp(wert->x(), ende + Mindestabstand, ende + Hoechstabstand), wert->y());
    }
}

// The pixels are built into the program: no image file is read or decoded at start-up.
QIcon Programmsymbol() {
    const QImage bild(reinterpret_cast<const uchar*>(SymbolPunkte), SymbolBreite, SymbolHoehe,
                      QImage::Format_ARGB32_Premultiplied);
    return QIcon(QPixmap::fromImage(bild));
}

} // namespace

// The flags go to the constructor: set after setupUi they would re-create the finished window.
TForm_Kapsolin::TForm_Kapsolin(kapsolin::Uhr uhr, QString datenordner, Druckwege druckwege,
                               QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowMinMaxButtonsHint),
      m_ui(std::make_unique<Ui::TForm_Kapsolin>()), m_uhr(std::move(uhr)),
      m_datenordner(std::move(datenordner)), m_druckwege(std::move(druckwege)) {
    m_ui->setupUi(this);
    SchriftenSetzen(*m_ui);
    // The style draws a button's outline from its window colour: the buttons on the panels keep
    // the ordinary one, so a coloured panel frames them without tinting their edge.
    Einfaerben(m_ui->Button_hoch, QPalette::Window, Ampelfarbe::clDefault);
    Einfaerben(m_ui->Button_Bearbeiten, QPalette::Window, Ampelfarbe::clDefault);
    setWindowIcon(Programmsymbol());
    BedienelementeBenennen(this);
    // uic applies only the size of a top-level window; its place is set here.
    move(350, 250);
    for (QLabel* label : findChildren<QLabel*>()) {
        Beschriften(label, label->text());
    }
    WerteNebenBeschriftungen(*m_ui);
    m_hinweisLinks = m_ui->Label_Speichermitteilung->x();
    MitteilungSetzen(HinweisAnsicht, Ampelfarbe::clDefault);

    auto* einzeilig = new EinzeiligPruefer(this);
    for (int i = 1; i <= kapsolin::AnzahlZeilen; ++i) {
        const QString nr = QString::number(i);
        Zeile& zeile = ZeileNr(i);
        zeile.Edit_M = findChild<QLineEdit*>("Edit_M" + nr);
        zeile.ListBox_M = findChild<QListWidget*>("ListBox_M" + nr);
        zeile.Edit_Vorrat = findChild<QLineEdit*>("Edit_Vorrat" + nr);
        zeile.Label_Tage = findChild<QLabel*>("Label_Tage" + nr);
        zeile.Label_Datum = findChild<QLabel*>("Label_Datum" + nr);
        zeile.Shape = findChild<Kreis*>("Shape" + nr);
        zeile.Edit_M->setValidator(einzeilig);
        zeile.Edit_Vorrat->setValidator(einzeilig);
        // Values of any length: a cut value would be saved cut.
        zeile.Edit_M->setMaxLength(std::numeric_limits<int>::max());
        zeile.Edit_Vorrat->setMaxLength(std::numeric_limits<int>::max());
        zeile.Edit_Vorrat->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(zeile.Edit_Vorrat, &QWidget::customContextMenuRequested, this,
                [this, i](const QPoint& stelle) {
                    Abgesichert([this, i, stelle] { Edit_VorratKontextmenue(i, stelle); });
                });
        zeile.Edit_M->installEventFilter(this);
        zeile.Edit_Vorrat->installEventFilter(this);
        connect(zeile.ListBox_M, &QListWidget::itemSelectionChanged, this,
                [this, i] { Abgesichert([this, i] { ListBox_MSelectionChange(i); }); });
    }
    for (QPushButton* knopf :
         {m_ui->Button_Bearbeiten, m_ui->Button_Ende, m_ui->Button_hoch, m_ui->Button_runter}) {
        knopf->installEventFilter(this);
    }
    connect(m_ui->Button_Bearbeiten, &QPushButton::clicked, this,
            [this] { Abgesichert([this] { Button_BearbeitenClick(); }); });
    connect(m_ui->Button_Ende, &QPushButton::clicked, this,
            [this] { Abgesichert([this] { Button_EndeClick(); }); });
    connect(m_ui->Button_hoch, &QPushButton::clicked, this,
            [this] { Abgesichert([this] { Button_hochClick(); }); });
    connect(m_ui->Button_runter, &QPushButton::clicked, this,
            [this] { Abgesichert([this] { Button_runterClick(); }); });

    // Ctrl+P anywhere in the window.
    m_vorratslisteDrucken = new QAction(this);
    m_vorratslisteDrucken->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    addAction(m_vorratslisteDrucken);
    connect(m_vorratslisteDrucken, &QAction::triggered, this,
            [this] { Abgesichert([this] { VorratslisteDrucken(); }); });
}

TForm_Kapsolin::~TForm_Kapsolin() = default;

bool TForm_Kapsolin::AlleinOeffnen() {
    m_sperre = std::make_unique<kapsolin::Dateisperre>(
        kapsolin::IniPfadImOrdner(m_datenordner.toStdString()));
    switch (m_sperre->Sperren()) {
    case kapsolin::Sperrergebnis::BereitsGeoeffnet:
        // Without a parent: this window is never shown, and the box needs its own task-bar entry
        // with the program's icon.
        QApplication::setWindowIcon(windowIcon());
        FehlerboxZeigen(nullptr, "Kapsolin ist bereits geöffnet.");
        return false;
    case kapsolin::Sperrergebnis::OrdnerFehlt:
        m_sperreNachholen = true;
        return true;
    default:
        // Where no lock can be made, as on a read-only medium, the window still shows the list.
        return true;
    }
}

// Start-up runs once: on the first activation, or right after the first show where no window
// manager ever activates the window.
bool TForm_Kapsolin::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        EinmalStarten();
    }
    return QWidget::event(event);
}

void TForm_Kapsolin::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_gestartet) {
        QTimer::singleShot(0, this, &TForm_Kapsolin::EinmalStarten);
    }
}

void TForm_Kapsolin::EinmalStarten() {
    if (m_gestartet) {
        return;
    }
    m_gestartet = true;
    Abgesichert([this] { FormActivate(); });
}

bool TForm_Kapsolin::eventFilter(QObject* objekt, QEvent* event) {
    // Return and the keypad's Enter press the focused button, as Space does. autoDefault would do
    // the same, but the style then draws the focused button with the frame of a default button.
    if (event->type() == QEvent::KeyPress) {
        auto* knopf = qobject_cast<QPushButton*>(objekt);
        const int taste = static_cast<QKeyEvent*>(event)->key();
        if (knopf != nullptr && (taste == Qt::Key_Return || taste == Qt::Key_Enter)) {
            knopf->click();
            return true;
        }
    }
    if (event->type() == QEvent::FocusIn) {
        for (int i = 1; i <= kapsolin::AnzahlZeilen; ++i) {
            if (objekt == ZeileNr(i).Edit_M) {
                Abgesichert([this, i] { Edit_MEnter(i); });
            } else if (objekt == ZeileNr(i).Edit_Vorrat) {
                Abgesichert([this, i] { Edit_VorratEnter(i); });
            }
        }
    }
    return QWidget::eventFilter(objekt, event);
}

// The fields keep their own menus; a right click anywhere else, or the menu key wherever the
// focus is, opens the window's.
void TForm_Kapsolin::contextMenuEvent(QContextMenuEvent* event) {
    if (event->reason() == QContextMenuEvent::Mouse) {
        for (QWidget* element = childAt(event->pos()); element != nullptr && element != this;
             element = element->parentWidget()) {
            if (qobject_cast<QLineEdit*>(element) != nullptr ||
                qobject_cast<QAbstractItemView*>(element) != nullptr ||
                qobject_cast<QAbstractButton*>(element) != nullptr) {
                event->ignore();
                return;
            }
        }
    }
    QMenu menue(this);
    QAction* drucken = menue.addAction("Vorratsliste drucken…");
    drucken->setShortcut(m_vorratslisteDrucken->shortcut());
    drucken->setShortcutContext(Qt::WidgetShortcut);
    QAction* alsPdf = menue.addAction("Vorratsliste als PDF speichern…");
    // Acted on after the menu has closed, so no dialog runs inside the menu's loop.
    QAction* gewaehlt = menue.exec(event->globalPos());
    if (gewaehlt == drucken) {
        Abgesichert([this] { VorratslisteDrucken(); });
    } else if (gewaehlt == alsPdf) {
        Abgesichert([this] { VorratslisteAlsPdfSpeichern(); });
    }
}

void TForm_Kapsolin::FormActivate() {
    m_IniPfad = kapsolin::IniPfadImOrdner(m_datenordner.toStdString());
    m_Heute = m_uhr();
    m_HeuteText = kapsolin::DatumText(m_Heute);
    Beschriften(m_ui->Label_Datum, Text(m_HeuteText));

    const kapsolin::DateiErgebnis geladen = kapsolin::DatenLaden(m_IniPfad, m_werte, &m_dateistand);
    if (geladen.Status == kapsolin::DateiStatus::NichtVorhanden) {
        FehlerZeigen("Kapsolin.ini nicht gefunden\r\nBitte Daten eingeben und speichern");
        ErsteBenutzungAnzeigen();
        return;
    }
    if (!geladen.Erledigt()) {
        m_startLesefehler = true;
        LesefehlerAnzeigen();
        FehlerZeigen("Kapsolin.ini konnte nicht gelesen werden\r\n" + Text(geladen.Grund));
        return;
    }

    const kapsolin::AnfangsanzeigeErgebnis anfang = kapsolin::Anfangsanzeige(m_werte, m_Heute);
    for (int i = 1; i <= kapsolin::AnzahlZeilen; ++i) {
        const auto index = static_cast<std::size_t>(i - 1);
        FeldSetzen(ZeileNr(i).Edit_M, m_werte.Zeilen[index].Medikament);
        DosisPositionSetzen(i, anfang.DosisPositionen[index]);
        FeldSetzen(ZeileNr(i).Edit_Vorrat, m_werte.Zeilen[index].Vorrat);
    }
    Beschriften(m_ui->Label_Altdatum, Text(kapsolin::AnzeigeText(m_werte.LetztesDatum)));
    const kapsolin::AuswertungsErgebnis& auswertung = anfang.Auswertung;
    AuswertungZeigen(auswertung);
    for (int i = 1; i <= kapsolin::AnzahlZeilen; ++i) {
        ZeileZeigen(i, anfang.Zeilen[static_cast<std::size_t>(i - 1)]);
    }
    const bool zeileGefuellt =
        std::any_of(m_werte.Zeilen.begin(), m_werte.Zeilen.end(),
                    [](const kapsolin::GespeicherteZeile& z) { return !z.Medikament.empty(); });
    if (!auswertung.SpeicherdatumBekannt && zeileGefuellt) {
        FehlerZeigen("Kein gültiges Speicherdatum in Kapsolin.ini\r\n"
                     "Die Vorräte wurden nicht angepasst.");
    }
    m_ui->Button_Bearbeiten->setFocus();
}

void TForm_Kapsolin::ErsteBenutzungAnzeigen() {
    m_ui->Button_Bearbeiten->click();
    MitteilungSetzen(HinweisErsteBenutzung, Ampelfarbe::clGreen);
    m_ui->Label_Speichermitteilung->setVisible(false);
    m_Bearbeitungsmodus = true;
    Einfaerben(m_ui->Panel_Speichern, QPalette::Window, Ampelfarbe::clLime);
    m_ui->Button_Bearbeiten->setText("Speichern");
}

// Nothing typed could ever be saved over a file that was not read: no control offers editing,
// and the message line says why. "OK" still ends the program.
void TForm_Kapsolin::LesefehlerAnzeigen() {
    for (Zeile& zeile : m_zeilen) {
        zeile.Edit_M->setEnabled(false);
        zeile.ListBox_M->setEnabled(false);
        zeile.Edit_Vorrat->setEnabled(false);
    }
    for (QPushButton* knopf : {m_ui->Button_hoch, m_ui->Button_runter, m_ui->Button_Bearbeiten}) {
        knopf->setEnabled(false);
    }
    MitteilungSetzen(HinweisLesefehler, Ampelfarbe::clRed);
    // Without a saving date there is no day to save on.
    m_ui->Label_Speichermitteilung->setVisible(false);
    m_ui->Button_Ende->setFocus();
}

void TForm_Kapsolin::Button_BearbeitenClick() {
    if (m_Bearbeitungsmodus) {
        Speichern();
    } else {
        ModusAnzeigen(true);
    }
}

// The look of edit mode, with the twenty fields writable, or of view mode.
void TForm_Kapsolin::ModusAnzeigen(bool bearbeiten) {
    for (Zeile& zeile : m_zeilen) {
        zeile.Edit_M->setReadOnly(!bearbeiten);
        zeile.Edit_Vorrat->setReadOnly(!bearbeiten);
    }
    m_ui->Button_Bearbeiten->setText(bearbeiten ? "Speichern" : "Bearbeiten");
    const Ampelfarbe farbe = bearbeiten ? Ampelfarbe::clGreen : Ampelfarbe::clDefault;
    Einfaerben(m_ui->Panel_Speichern, QPalette::Window, farbe);
    MitteilungSetzen(bearbeiten ? HinweisBearbeiten : HinweisAnsicht, farbe);
    m_Bearbeitungsmodus = bearbeiten;
}

// The file is written before anything else changes, so a failed write leaves the window in edit
// mode with everything typed, and the saved values as they were.
void TForm_Kapsolin::Speichern() {
    // What the unread file holds is not on the screen: writing would destroy it.
    if (m_startLesefehler) {
        FehlerZeigen("Kapsolin.ini konnte beim Start nicht gelesen werden und wird deshalb nicht "
                     "überschrieben.\r\nBitte das Programm beenden, die Datei reparieren oder "
                     "verschieben und das Programm neu starten.");
        return;
    }
    if (!Fehlerkontrolle()) {
        return;
    }
    kapsolin::GespeicherteWerte neu = m_werte;
    neu.Zeilen = BildschirmZeilen();
    kapsolin::DateiErgebnis gespeichert = kapsolin::DatenSpeichern(
        m_IniPfad, neu, m_HeuteText, kapsolin::DatenordnerAnlegen(), &m_dateistand);
    if (gespeichert.Status == kapsolin::DateiStatus::Geaendert) {
        if (!TrotzdemSpeichern()) {
            return;
        }
        gespeichert =
            kapsolin::DatenSpeichern(m_IniPfad, neu, m_HeuteText, kapsolin::DatenordnerAnlegen());
    }
    // Written but not known to be on the disk: the file holds the new list all the same.
    const bool ungesichert = gespeichert.Status == kapsolin::DateiStatus::NichtGesichert;
    if (!gespeichert.Erledigt() && !ungesichert) {
        FehlerZeigen("Kapsolin.ini konnte nicht gespeichert werden\r\n" + Text(gespeichert.Grund));
        return;
    }
    m_dateistand = {true, kapsolin::Dateiinhalt(neu, m_HeuteText)};
    if (m_sperreNachholen && m_sperre != nullptr) {
        m_sperreNachholen = false;
        m_sperre->Sperren();
    }
    ModusAnzeigen(false);
    m_werte = std::move(neu);
    m_werte.LetztesDatum = m_HeuteText;
    Auswertung();
    m_TageVergangen = 0;
    VorratAnpassen();
    Beschriften(m_ui->Label_Altdatum, Text(kapsolin::DatumText(m_Heute)));
    Beschriften(m_ui->Label_Tage, "0");
    // The file holds the new list: the window shows it as saved, but a power cut may undo it.
    if (ungesichert) {
        FehlerZeigen("Die neuen Daten stehen in Kapsolin.ini, sind aber vielleicht noch nicht "
                     "sicher auf dem Datenträger.\r\n" +
                     Text(gespeichert.Grund));
    }
}

// Another program changed the file since this window read or wrote it. "Abbrechen" is the answer
// that loses nothing: the other program's change stays, and so does everything typed here.
bool TForm_Kapsolin::TrotzdemSpeichern() {
    QMessageBox box(QMessageBox::NoIcon, "Fehler",
                    "Kapsolin.ini wurde seit dem Start von einem anderen Programm geändert.",
                    QMessageBox::NoButton, this);
    box.setTextFormat(Qt::PlainText);
    QPushButton* trotzdem = box.addButton("Trotzdem speichern", QMessageBox::AcceptRole);
    QPushButton* abbrechen = box.addButton("Abbrechen", QMessageBox::RejectRole);
    box.setDefaultButton(abbrechen);
    box.setEscapeButton(abbrechen);
    box.exec();
    return box.clickedButton() == trotzdem;
}

bool TForm_Kapsolin::Fehlerkontrolle() {
    std::array<kapsolin::GespeicherteZeile, kapsolin::AnzahlZeilen> zeilen = BildschirmZeilen();
    // The box names each medication as its field shows it; an empty name stays empty.
    for (int i = 1; i <= kapsolin::AnzahlZeilen; ++i) {
        zeilen[static_cast<std::size_t>(i - 1)].Medikament =
            ZeileNr(i).Edit_M->text().toStdString();
    }
    const std::string fehler = kapsolin::Eingabefehler(zeilen);
    if (fehler.empty()) {
        return true;
    }
    FehlerZeigen(Text(fehler));
    return false;
}

// The font here runs a little wider than the one the layout was drawn for: a long message pushes
// the save hint to its right instead of running under it.
void TForm_Kapsolin::MitteilungSetzen(const QString& text, Ampelfarbe farbe) {
    Beschriften(m_ui->Label_Mitteilung, text);
    Einfaerben(m_ui->Label_Mitteilung, QPalette::WindowText, farbe);
    constexpr int Abstand = 8;
    QLabel* hinweis = m_ui->Label_Speichermitteilung;
    hinweis->move(
        std::max(m_hinweisLinks, m_ui->Label_Mitteilung->geometry().right() + 1 + Abstand),
        hinweis->y());
}

// Ends without saving or asking: what was typed and not saved is dropped.
void TForm_Kapsolin::Button_EndeClick() {
    QCoreApplication::quit();
}

void TForm_Kapsolin::Button_hochClick() {
    ZeileVerschieben(-1);
}

void TForm_Kapsolin::Button_runterClick() {
    ZeileVerschieben(+1);
}

void TForm_Kapsolin::ZeileVerschieben(int richtung) {
    if (!m_Bearbeitungsmodus) {
        m_ui->Button_Bearbeiten->click();
    }
    // Read once: the focus move below makes the neighbour current, and that must not count
    // as a second move in the same click.
    const int k = m_AktuelleZeile;
    const int j = k + richtung;
    if (k < 1 || k > kapsolin::AnzahlZeilen || j < 1 || j > kapsolin::AnzahlZeilen) {
        return;
    }
    if (ZeileNr(k).Edit_M->text().isEmpty()) {
        return;
    }
    ZeilenTauschen(k, j);
    QLineEdit* name = ZeileNr(j).Edit_M;
    name->setFocus(Qt::OtherFocusReason);
    name->deselect();
}

void TForm_Kapsolin::ZeilenTauschen(int k, int j) {
    // Name and stock travel as bytes, so a name read from the file keeps its bytes in its new row.
    struct Anzeige {
        std::string name, dosis, vorrat;
        QString tage, datum;
        Ampelfarbe farbe;
    };
    const auto lesen = [this](int zeile) {
        const Zeile& z = ZeileNr(zeile);
        return Anzeige{FeldText(z.Edit_M),   GewaehlteDosis(zeile), FeldText(z.Edit_Vorrat),
                       z.Label_Tage->text(), z.Label_Datum->text(), z.Shape->Fuellfarbe()};
    };
    const auto schreiben = [this](int zeile, const Anzeige& anzeige) {
        Zeile& z = ZeileNr(zeile);
        FeldSetzen(z.Edit_M, anzeige.name);
        DosisPositionSetzen(zeile, kapsolin::DosisIndex(anzeige.dosis));
        FeldSetzen(z.Edit_Vorrat, anzeige.vorrat);
        z.Label_Tage->setText(anzeige.tage);
        z.Label_Datum->setText(anzeige.datum);
        z.Shape->FuellfarbeSetzen(anzeige.farbe);
    };
    const Anzeige zeileK = lesen(k);
    const Anzeige zeileJ = lesen(j);
    schreiben(j, zeileK);
    schreiben(k, zeileJ);
}

void TForm_Kapsolin::Edit_MEnter(int zeile) {
    ZeileMarkieren(zeile);
}

void TForm_Kapsolin::Edit_VorratEnter(int zeile) {
    ZeileMarkieren(zeile);
}

void TForm_Kapsolin::ZeileMarkieren(int zeile) {
    m_AktuelleZeile = zeile;
    Einfaerben(m_ui->Panel_HochRunter, QPalette::Window, Ampelfarbe::clYellow);
    for (int i = 1; i <= kapsolin::AnzahlZeilen; ++i) {
        const Ampelfarbe farbe = i == zeile ? Ampelfarbe::clYellow : Ampelfarbe::clDefault;
        Einfaerben(ZeileNr(i).Edit_M, QPalette::Base, farbe);
        Einfaerben(ZeileNr(i).Edit_Vorrat, QPalette::Base, farbe);
    }
}

// Only the user's pick of another dose in view mode switches to edit mode; the program's own
// selections always match the saved dose or happen in edit mode.
void TForm_Kapsolin::ListBox_MSelectionChange(int zeile) {
    const std::string gewaehlt = GewaehlteDosis(zeile);
    if (gewaehlt == m_werte.Zeilen[static_cast<std::size_t>(zeile - 1)].Einnahme ||
        gewaehlt == kapsolin::DosisWaehlen || m_Bearbeitungsmodus) {
        return;
    }
    m_ui->Button_Bearbeiten->click();
}

// The field's own menu, with "Packung hinzufügen…" on top where the row has a name.
void TForm_Kapsolin::Edit_VorratKontextmenue(int zeile, const QPoint& stelle) {
    QLineEdit* feld = ZeileNr(zeile).Edit_Vorrat;
    const std::unique_ptr<QMenu> menue(feld->createStandardContextMenu());
    QAction* packung = nullptr;
    if (!ZeileNr(zeile).Edit_M->text().isEmpty()) {
        QAction* erster = menue->actions().value(0);
        packung = new QAction("Packung hinzufügen…", menue.get());
        menue->insertAction(erster, packung);
        menue->insertSeparator(erster);
    }
    // Acted on after the menu has closed, so the dialog does not run inside the menu's loop.
    if (menue->exec(feld->mapToGlobal(stelle)) == packung && packung != nullptr) {
        PackungHinzufuegen(zeile);
    }
}

// Adds a bought pack to the stock as shown and enters edit mode as a dose pick does; days, date
// and light follow with the save.
void TForm_Kapsolin::PackungHinzufuegen(int zeile) {
    Zeile& z = ZeileNr(zeile);
    const QString name = z.Edit_M->text();
    const kapsolin::GeleseneZahl vorratZahl = kapsolin::ZahlLesen(FeldText(z.Edit_Vorrat));
    // Read as a number, such a stock would wrap around into a wrong one.
    if (vorratZahl.Ausserhalb) {
        FehlerZeigen("Der aktuelle Vorrat von " + name +
                     " ist zu groß.\r\nBitte zuerst den Vorrat berichtigen.");
        return;
    }
    const std::optional<std::int32_t> vorrat = vorratZahl.Zahl;
    if (!vorrat) {
        FehlerZeigen("Der aktuelle Vorrat von " + name +
                     " ist keine Zahl.\r\nBitte zuerst den Vorrat als Zahl eintragen.");
        return;
    }
    PackungDialog dialog(name, this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const std::optional<std::int32_t> summe =
        kapsolin::VorratMitPackung(*vorrat, dialog.Tabletten());
    if (!summe) {
        FehlerZeigen("Der Vorrat von " + name + " wäre mit dieser Packung zu groß.");
        return;
    }
    FeldSetzen(z.Edit_Vorrat, kapsolin::DezimalText(*summe));
    if (!m_Bearbeitungsmodus) {
        m_ui->Button_Bearbeiten->click();
    }
}

// Without the file's rows the list would be empty, which a doctor would read as no medication.
bool TForm_Kapsolin::VorratslisteMoeglich() {
    if (m_startLesefehler) {
        FehlerZeigen("Kapsolin.ini konnte beim Start nicht gelesen werden.\r\nDie Vorratsliste "
                     "wäre leer und wird deshalb nicht ausgegeben.");
        return false;
    }
    return true;
}

void TForm_Kapsolin::VorratslisteDrucken() {
    if (!VorratslisteMoeglich()) {
        return;
    }
    const QString grund = m_druckwege.Drucken(this, VorratslisteDesFensters());
    if (!grund.isEmpty()) {
        FehlerZeigen("Die Vorratsliste konnte nicht gedruckt werden\r\n" + grund);
    }
}

void TForm_Kapsolin::VorratslisteAlsPdfSpeichern() {
    if (!VorratslisteMoeglich()) {
        return;
    }
    QString ordner = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (ordner.isEmpty()) {
        ordner = QDir::homePath();
    }
    const QString vorschlag = ordner + '/' + Text(kapsolin::PdfDateiname(m_Heute));
    const QString pfad = m_druckwege.PdfDateiWaehlen(this, vorschlag);
    if (pfad.isEmpty()) {
        return;
    }
    const std::string grund =
        kapsolin::VorratslisteAlsPdf(VorratslisteDesFensters(), pfad.toStdString(), m_IniPfad);
    if (!grund.empty()) {
        FehlerZeigen("Die Vorratsliste konnte nicht gespeichert werden\r\n" + Text(grund));
    }
}

// The list shows what the window shows, edits included; a row whose days are not figured yet
// has no light.
kapsolin::Vorratsliste TForm_Kapsolin::VorratslisteDesFensters() const {
    kapsolin::Vorratsliste liste{.Heute = m_HeuteText,
                                 .Speicherdatum = m_ui->Label_Altdatum->text().toStdString(),
                                 .SpeicherdatumGueltig =
                                     kapsolin::DatumLesen(m_werte.LetztesDatum).has_value(),
                                 .TageVergangen = m_TageVergangen,
                                 .Ungespeichert = Ungespeichert(),
                                 .Zeilen = {}};
    for (int i = 1; i <= kapsolin::AnzahlZeilen; ++i) {
        const Zeile& z = m_zeilen[static_cast<std::size_t>(i - 1)];
        if (z.Edit_M->text().isEmpty()) {
            continue;
        }
        const std::string dosis = GewaehlteDosis(i);
        const std::string tage = z.Label_Tage->text().toStdString();
        liste.Zeilen.push_back(
            {.Name = z.Edit_M->text().toStdString(),
             .Dosis = dosis.empty() ? std::string(kapsolin::DosisWaehlen) : dosis,
             .Vorrat = z.Edit_Vorrat->text().toStdString(),
             .Tage = tage,
             .Datum = z.Label_Datum->text().toStdString(),
             .Licht = kapsolin::ZahlAusText(tage) ? z.Shape->Fuellfarbe() : Ampelfarbe::clDefault});
    }
    return liste;
}

// Whether the screen differs from what it shows for the saved values: an edited field, another
// dose, a moved row.
bool TForm_Kapsolin::Ungespeichert() const {
    for (int i = 1; i <= kapsolin::AnzahlZeilen; ++i) {
        const Zeile& z = m_zeilen[static_cast<std::size_t>(i - 1)];
        const kapsolin::GespeicherteZeile& gespeichert =
            m_werte.Zeilen[static_cast<std::size_t>(i - 1)];
        if (FeldText(z.Edit_M) != gespeichert.Medikament ||
            FeldText(z.Edit_Vorrat) != gespeichert.Vorrat ||
            kapsolin::DosisIndex(GewaehlteDosis(i)) != kapsolin::DosisIndex(gespeichert.Einnahme)) {
            return true;
        }
    }
    return false;
}

void TForm_Kapsolin::Auswertung() {
    std::array<std::string, kapsolin::AnzahlZeilen> dosen;
    for (int i = 1; i <= kapsolin::AnzahlZeilen; ++i) {
        dosen[static_cast<std::size_t>(i - 1)] = GewaehlteDosis(i);
    }
    AuswertungZeigen(kapsolin::Auswertung(m_werte.LetztesDatum, m_Heute, m_Speicherdatum, dosen));
}

void TForm_Kapsolin::AuswertungZeigen(const kapsolin::AuswertungsErgebnis& ergebnis) {
    m_Speicherdatum = ergebnis.Speicherdatum;
    m_TageVergangen = ergebnis.TageVergangen;
    Beschriften(m_ui->Label_Tage, Text(ergebnis.TageText));
    m_ui->Shape11->FuellfarbeSetzen(ergebnis.Speicherampel);
    Beschriften(m_ui->Label_Speichermitteilung, Text(ergebnis.Speicherhinweis));
}

void TForm_Kapsolin::VorratAnpassen() {
    for (int i = 1; i <= kapsolin::AnzahlZeilen; ++i) {
        ZeileZeigen(i, kapsolin::VorratAnpassen(m_werte.Zeilen[static_cast<std::size_t>(i - 1)],
                                                m_TageVergangen, m_Heute));
    }
}

void TForm_Kapsolin::ZeileZeigen(int zeile, const kapsolin::ZeilenAnzeige& anzeige) {
    Zeile& z = ZeileNr(zeile);
    if (anzeige.Gefuellt) {
        m_werte.Zeilen[static_cast<std::size_t>(zeile - 1)].Vorrat = anzeige.Vorrat;
        FeldSetzen(z.Edit_Vorrat, anzeige.Vorrat);
        z.Label_Tage->setText(Text(anzeige.Tage));
        z.Label_Datum->setText(Text(anzeige.Datum));
    }
    z.Shape->FuellfarbeSetzen(anzeige.Farbe);
}

std::string TForm_Kapsolin::GewaehlteDosis(int zeile) const {
    const QList<QListWidgetItem*> gewaehlt =
        m_zeilen[static_cast<std::size_t>(zeile - 1)].ListBox_M->selectedItems();
    return gewaehlt.isEmpty() ? std::string() : gewaehlt.first()->text().toStdString();
}

// Selecting raises the list's selection-change handler at once, as a pick by the user would.
void TForm_Kapsolin::DosisPositionSetzen(int zeile, int position) {
    QListWidget* liste = ZeileNr(zeile).ListBox_M;
    liste->setCurrentRow(position, QItemSelectionModel::ClearAndSelect);
    liste->scrollToItem(liste->item(position), QAbstractItemView::PositionAtTop);
}

std::array<kapsolin::GespeicherteZeile, kapsolin::AnzahlZeilen>
TForm_Kapsolin::BildschirmZeilen() const {
    std::array<kapsolin::GespeicherteZeile, kapsolin::AnzahlZeilen> zeilen;
    for (int i = 1; i <= kapsolin::AnzahlZeilen; ++i) {
        const Zeile& z = m_zeilen[static_cast<std::size_t>(i - 1)];
        zeilen[static_cast<std::size_t>(i - 1)] = {FeldText(z.Edit_M), GewaehlteDosis(i),
                                                   FeldText(z.Edit_Vorrat)};
    }
    return zeilen;
}

void TForm_Kapsolin::FehlerZeigen(const QString& text) {
    FehlerboxZeigen(this, text);
}

void TForm_Kapsolin::Abgesichert(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& fehler) {
        FehlerZeigen(QString::fromUtf8(fehler.what()));
    } catch (...) {
        FehlerZeigen("Unbekannter Fehler");
    }
}
