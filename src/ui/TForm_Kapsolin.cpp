#include "TForm_Kapsolin.h"

#include "Ampelfarbe.h"
#include "Anfangsanzeige.h"
#include "Barrierefreiheit.h"
#include "Beschriftung.h"
#include "Boxen.h"
#include "Datenpfad.h"
#include "Datensitzung.h"
#include "Dosis.h"
#include "Eingabetaste.h"
#include "EinzeiligPruefer.h"
#include "Farben.h"
#include "Fehlerkontrolle.h"
#include "Fensterstelle.h"
#include "Kontextmenue.h"
#include "Kreis.h"
#include "Meldungstext.h"
#include "Packung.h"
#include "PackungDialog.h"
#include "Vorratsliste.h"
#include "Vorratsrechnung.h"
#include "Zeichensatz.h"
#include "ui_TForm_Kapsolin.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QMenu>
#include <QTimer>
#include <exception>
#include <utility>

using kapsolin::Ampelfarbe;

namespace {

// The window's place in the design, kept where the whole window fits on the screen.
constexpr QPoint Entwurfsstelle(350, 250);

const char* const HinweisAnsicht = "zum Ändern den Bearbeiten-Button drücken";
const char* const HinweisBearbeiten = "nach Änderung der Daten Speichern drücken";
const char* const HinweisErsteBenutzung =
    "noch keine Daten vorhanden, bitte eingeben und speichern";
const char* const HinweisLesefehler =
    "Bearbeiten nicht möglich, weil Kapsolin.ini beim Start nicht gelesen werden konnte.";

// The colour of the save panel and of the message line in edit mode or in view mode.
Ampelfarbe Modusfarbe(bool bearbeiten) {
    return bearbeiten ? Ampelfarbe::clGreen : Ampelfarbe::clDefault;
}

QString Text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// Windows runs a program opened inside a zip from a copy in the user's temporary folder, which it
// clears later: the first-use box says so, with the folder, and the first save there asks.
const char* const TemporaererOrdner =
    "Kapsolin läuft aus einem temporären Ordner, den Windows von selbst leert";
const char* const ListeVerloren = "Eine hier gespeicherte Liste ginge verloren.";
const char* const ZipEntpacken =
    "Beenden Sie Kapsolin, entpacken Sie die Zip-Datei zuerst (Rechtsklick auf die Zip-Datei, "
    "„Alle extrahieren…“), zum Beispiel in „Dokumente“, und starten Sie Kapsolin.exe im "
    "entpackten Ordner „Kapsolin“.";

QString ErsteBenutzungImTemporaerenOrdner(const std::string& iniPfad) {
    return QString("Kapsolin.ini nicht gefunden\r\n\r\n") + TemporaererOrdner + ":\r\n" +
           QDir::toNativeSeparators(Text(kapsolin::Ordner(iniPfad))) + "\r\n" + ListeVerloren +
           "\r\n\r\n" + ZipEntpacken;
}

// The arrows are larger than the window description can say: their size is in pixels. Only the
// attributes set here are the buttons' own; the rest comes from the application font.
void PfeileVergroessern(Ui::TForm_Kapsolin& ui) {
    QFont pfeil;
    pfeil.setPixelSize(19);
    pfeil.setBold(true);
    ui.Button_hoch->setFont(pfeil);
    ui.Button_runter->setFont(pfeil);
}

} // namespace

// The flags go to the constructor: set after setupUi they would re-create the finished window.
TForm_Kapsolin::TForm_Kapsolin(kapsolin::Uhr uhr, kapsolin::Datensitzung& sitzung,
                               Druckwege druckwege, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowMinMaxButtonsHint),
      m_ui(std::make_unique<Ui::TForm_Kapsolin>()), m_uhr(std::move(uhr)), m_sitzung(sitzung),
      m_druckwege(std::move(druckwege)) {
    m_ui->setupUi(this);
    PfeileVergroessern(*m_ui);
    // The style draws a button's outline from its window colour: the buttons on the panels keep
    // the ordinary one, so a coloured panel frames them without tinting their edge.
    Einfaerben(m_ui->Button_hoch, QPalette::Window, Ampelfarbe::clDefault);
    Einfaerben(m_ui->Button_Bearbeiten, QPalette::Window, Ampelfarbe::clDefault);
    BedienelementeBenennen(this);
    // uic applies only the size of a top-level window; its place is set here, on the screen.
    m_stelle = new Fensterstelle(this);
    m_stelle->Hinstellen(Entwurfsstelle);
    for (QLabel* label : findChildren<QLabel*>()) {
        Beschriften(label, label->text());
    }
    for (const auto& [beschriftung, wert] :
         {std::pair{m_ui->Label1, m_ui->Label_Datum}, std::pair{m_ui->Label6, m_ui->Label_Altdatum},
          std::pair{m_ui->Label_Vergangen, m_ui->Label_Tage}}) {
        NebenBeschriftungRuecken(beschriftung, wert);
    }
    m_mitteilung.emplace(m_ui->Label_Mitteilung, m_ui->Label_Speichermitteilung);
    m_mitteilung->Setzen(HinweisAnsicht, Ampelfarbe::clDefault);

    m_zeilen.emplace(this, new EinzeiligPruefer(this));
    for (int i = 1; i <= kapsolin::AnzahlZeilen; ++i) {
        const Fensterzeile& zeile = m_zeilen->Nr(i);
        zeile.Name()->installEventFilter(this);
        zeile.Vorrat()->installEventFilter(this);
        connect(zeile.Vorrat(), &QWidget::customContextMenuRequested, this,
                [this, i](const QPoint& stelle) {
                    Abgesichert([this, i, stelle] { Edit_VorratKontextmenue(i, stelle); });
                });
        connect(zeile.Dosis(), &QListWidget::itemSelectionChanged, this,
                [this, i] { Abgesichert([this, i] { ListBox_MSelectionChange(i); }); });
    }
    auto* eingabetaste = new Eingabetaste(this);
    for (const auto& [knopf, handler] :
         {std::pair{m_ui->Button_Bearbeiten, &TForm_Kapsolin::Button_BearbeitenClick},
          std::pair{m_ui->Button_Ende, &TForm_Kapsolin::Button_EndeClick},
          std::pair{m_ui->Button_hoch, &TForm_Kapsolin::Button_hochClick},
          std::pair{m_ui->Button_runter, &TForm_Kapsolin::Button_runterClick}}) {
        knopf->installEventFilter(eingabetaste);
        connect(knopf, &QPushButton::clicked, this,
                [this, handler] { Abgesichert([this, handler] { (this->*handler)(); }); });
    }

    // Ctrl+P anywhere in the window.
    m_vorratslisteDrucken = new QAction(this);
    m_vorratslisteDrucken->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    addAction(m_vorratslisteDrucken);
    connect(m_vorratslisteDrucken, &QAction::triggered, this,
            [this] { Abgesichert([this] { VorratslisteDrucken(); }); });
}

TForm_Kapsolin::~TForm_Kapsolin() = default;

// Where no lock can be made, as on a read-only medium, the window still shows the list. The boxes
// have no parent: this window is never shown, and a box needs its own task-bar entry.
bool TForm_Kapsolin::AlleinOeffnen() {
    const kapsolin::Oeffnungsergebnis geoeffnet = m_sitzung.AlleinOeffnen();
    if (!geoeffnet.Oeffnen) {
        FehlerboxZeigen(nullptr, geoeffnet.Pfad.empty()
                                     ? Text(geoeffnet.Grund)
                                     : Text(geoeffnet.Grund) + "\r\n" +
                                           QDir::toNativeSeparators(Text(geoeffnet.Pfad)));
    }
    return geoeffnet.Oeffnen;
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
    // Only once the window is shown is the frame known that the window manager puts around it.
    m_stelle->Einpassen();
    Abgesichert([this] { FormActivate(); });
}

bool TForm_Kapsolin::eventFilter(QObject* objekt, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        for (int i = 1; i <= kapsolin::AnzahlZeilen; ++i) {
            if (objekt == m_zeilen->Nr(i).Name()) {
                Abgesichert([this, i] { Edit_MEnter(i); });
            } else if (objekt == m_zeilen->Nr(i).Vorrat()) {
                Abgesichert([this, i] { Edit_VorratEnter(i); });
            }
        }
    }
    return QWidget::eventFilter(objekt, event);
}

// The fields keep their own menus; a right click anywhere else, or the menu key wherever the
// focus is, opens the window's.
void TForm_Kapsolin::contextMenuEvent(QContextMenuEvent* event) {
    if (event->reason() == QContextMenuEvent::Mouse && ClickFuerBedienelement(this, event->pos())) {
        event->ignore();
        return;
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
    m_Heute = m_uhr();
    m_HeuteText = kapsolin::DatumText(m_Heute);
    Beschriften(m_ui->Label_Datum, Text(m_HeuteText));
    DateiAnzeigen();
}

// Reads the data file and shows it in view mode, or the first use or the read error.
void TForm_Kapsolin::DateiAnzeigen() {
    const kapsolin::DateiErgebnis geladen = m_sitzung.Laden();
    if (geladen.Status == kapsolin::DateiStatus::NichtVorhanden) {
        FehlerZeigen(m_sitzung.ImTemporaerenOrdner()
                         ? ErsteBenutzungImTemporaerenOrdner(m_sitzung.IniPfad())
                         : "Kapsolin.ini nicht gefunden\r\nBitte Daten eingeben und speichern");
        ErsteBenutzungAnzeigen();
        return;
    }
    if (!geladen.Erledigt()) {
        LesefehlerAnzeigen();
        // The path, as the companion gives it: the user must find the file to repair it.
        FehlerZeigen(
            "Kapsolin.ini konnte nicht gelesen werden\r\n" + Text(geladen.Grund) + "\r\n" +
            PfadUmbrechen(QDir::toNativeSeparators(Text(m_sitzung.IniPfad())), fontMetrics()));
        return;
    }

    const kapsolin::GespeicherteWerte& datei = m_sitzung.Dateiwerte();
    const kapsolin::AnfangsanzeigeErgebnis anfang = kapsolin::Anfangsanzeige(datei, m_Heute);
    // Set before the lists select the saved doses: the program's own selection of a saved dose
    // is no pick of the user's.
    m_gezeigt = datei.Zeilen;
    m_zeilen->WerteZeigen(datei.Zeilen, anfang.DosisPositionen);
    DateistandZeigen(anfang);
    if (anfang.VorraeteNichtAngepasst) {
        FehlerZeigen("Kein gültiges Speicherdatum in Kapsolin.ini\r\n"
                     "Die Vorräte wurden nicht angepasst.");
    }
    m_ui->Button_Bearbeiten->setFocus();
}

void TForm_Kapsolin::ErsteBenutzungAnzeigen() {
    BearbeitenBeginnen();
    m_mitteilung->Setzen(HinweisErsteBenutzung, Ampelfarbe::clGreen);
    m_ui->Label_Speichermitteilung->setVisible(false);
    m_Bearbeitungsmodus = true;
    Einfaerben(m_ui->Panel_Speichern, QPalette::Window, Ampelfarbe::clLime);
    m_ui->Button_Bearbeiten->setText("Speichern");
}

// Nothing typed could ever be saved over a file that was not read: no control offers editing,
// and the message line says why. "OK" still ends the program.
void TForm_Kapsolin::LesefehlerAnzeigen() {
    // No light: green would read as "all fine" for a list nobody could read.
    m_zeilen->Sperren();
    m_ui->Shape11->FuellfarbeSetzen(Ampelfarbe::clDefault);
    for (QPushButton* knopf : {m_ui->Button_hoch, m_ui->Button_runter, m_ui->Button_Bearbeiten}) {
        knopf->setEnabled(false);
    }
    m_mitteilung->Setzen(HinweisLesefehler, Ampelfarbe::clRed);
    // A file is there, so "noch keines" of the first use would be wrong: its date is unknown, and
    // so are the days since, which the design's "0" would state.
    Beschriften(m_ui->Label_Altdatum, "unbekannt");
    Beschriften(m_ui->Label_Tage, "unbekannt");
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

// What a press of Bearbeiten in view mode does: a dose picked, an arrow clicked or a pack added
// in view mode, and a start without a data file.
void TForm_Kapsolin::BearbeitenBeginnen() {
    if (!m_Bearbeitungsmodus) {
        ModusAnzeigen(true);
    }
}

// The look of edit mode, with the twenty fields writable, or of view mode.
void TForm_Kapsolin::ModusAnzeigen(bool bearbeiten) {
    m_zeilen->Schreibschuetzen(!bearbeiten);
    m_ui->Button_Bearbeiten->setText(bearbeiten ? "Speichern" : "Bearbeiten");
    const Ampelfarbe farbe = Modusfarbe(bearbeiten);
    Einfaerben(m_ui->Panel_Speichern, QPalette::Window, farbe);
    m_mitteilung->Setzen(bearbeiten ? HinweisBearbeiten : HinweisAnsicht, farbe);
    m_Bearbeitungsmodus = bearbeiten;
}

// The file is written before anything else changes, so a failed write leaves the window in edit
// mode with everything typed.
void TForm_Kapsolin::Speichern() {
    const std::array<kapsolin::GespeicherteZeile, kapsolin::AnzahlZeilen> zeilen =
        m_zeilen->Lesen();
    if (!Fehlerkontrolle(zeilen)) {
        return;
    }
    const kapsolin::Speicherergebnis gespeichert = m_sitzung.Speichern(
        zeilen, m_HeuteText,
        [this](const std::string& grund, bool neuLadbar) {
            return AenderungFragen(this, Text(grund), neuLadbar);
        },
        [this] {
            return FehlerboxFragen(this,
                                   QString(TemporaererOrdner) + ". " + ListeVerloren + "\r\n\r\n" +
                                       ZipEntpacken,
                                   {"Trotzdem hier speichern", "Abbrechen"}) == 0;
        });
    switch (gespeichert.Ausgang) {
    case kapsolin::Speicherausgang::Gespeichert:
    case kapsolin::Speicherausgang::Ungesichert:
        break;
    case kapsolin::Speicherausgang::NichtGespeichert:
        FehlerZeigen("Kapsolin.ini konnte nicht gespeichert werden\r\n" + Text(gespeichert.Grund));
        return;
    case kapsolin::Speicherausgang::NichtGelesen:
        FehlerZeigen("Kapsolin.ini konnte beim Start nicht gelesen werden und wird deshalb nicht "
                     "überschrieben.\r\nBitte das Programm beenden, die Datei reparieren oder "
                     "verschieben und das Programm neu starten.");
        return;
    case kapsolin::Speicherausgang::Abgebrochen:
        return;
    case kapsolin::Speicherausgang::NeuLaden:
        NeuLaden();
        return;
    }
    ModusAnzeigen(false);
    m_gezeigt = zeilen;
    DateistandZeigen(kapsolin::Anfangsanzeige(m_sitzung.Dateiwerte(), m_Heute));
    // The file holds the new list: the window shows it as saved, but a power cut may undo it.
    if (gespeichert.Ausgang == kapsolin::Speicherausgang::Ungesichert) {
        FehlerZeigen("Die neuen Daten stehen in Kapsolin.ini, sind aber vielleicht noch nicht "
                     "sicher auf dem Datenträger.\r\n" +
                     Text(gespeichert.Grund));
    }
}

// The file as another program left it, in view mode; what was typed here is dropped.
void TForm_Kapsolin::NeuLaden() {
    m_gezeigt = {};
    ModusAnzeigen(false);
    DateiAnzeigen();
}

bool TForm_Kapsolin::Fehlerkontrolle(
    const std::array<kapsolin::GespeicherteZeile, kapsolin::AnzahlZeilen>& zeilen) {
    const std::string fehler = kapsolin::Eingabefehler(m_zeilen->MitAngezeigtenNamen(zeilen));
    if (fehler.empty()) {
        return true;
    }
    FehlerZeigen(Text(fehler));
    return false;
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
    BearbeitenBeginnen();
    // Read once: the focus move below makes the neighbour current, and that must not count
    // as a second move in the same click.
    const int k = m_AktuelleZeile;
    const int j = k + richtung;
    if (k < 1 || k > kapsolin::AnzahlZeilen || j < 1 || j > kapsolin::AnzahlZeilen) {
        return;
    }
    if (!m_zeilen->Nr(k).Benannt()) {
        return;
    }
    const Fensterzeile::Inhalt zeileK = m_zeilen->Nr(k).InhaltLesen();
    const Fensterzeile::Inhalt zeileJ = m_zeilen->Nr(j).InhaltLesen();
    m_zeilen->Nr(j).InhaltSetzen(zeileK);
    m_zeilen->Nr(k).InhaltSetzen(zeileJ);
    QLineEdit* name = m_zeilen->Nr(j).Name();
    name->setFocus(Qt::OtherFocusReason);
    name->deselect();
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
    m_zeilen->Markieren(zeile);
}

// Only the user's pick of another dose in view mode switches to edit mode; the program's own
// selections always match the saved dose or happen in edit mode.
void TForm_Kapsolin::ListBox_MSelectionChange(int zeile) {
    const std::string gewaehlt = m_zeilen->Nr(zeile).GewaehlteDosis();
    if (gewaehlt == m_gezeigt[static_cast<std::size_t>(zeile - 1)].Einnahme ||
        gewaehlt == kapsolin::DosisWaehlen) {
        return;
    }
    BearbeitenBeginnen();
}

// The field's own menu, with "Packung hinzufügen…" on top where the row has a name.
void TForm_Kapsolin::Edit_VorratKontextmenue(int zeile, const QPoint& stelle) {
    QLineEdit* feld = m_zeilen->Nr(zeile).Vorrat();
    const std::unique_ptr<QMenu> menue(feld->createStandardContextMenu());
    QAction* packung = nullptr;
    if (m_zeilen->Nr(zeile).Benannt()) {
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
    Fensterzeile& z = m_zeilen->Nr(zeile);
    const QString angezeigt = z.AngezeigterName();
    const std::string name = angezeigt.toStdString();
    const kapsolin::PackungsVorrat vorrat = kapsolin::PackungsVorratLesen(name, z.Lesen().Vorrat);
    if (!vorrat.Vorrat) {
        FehlerZeigen(Text(vorrat.Fehler));
        return;
    }
    PackungDialog dialog(angezeigt, this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const std::optional<std::int32_t> summe =
        kapsolin::VorratMitPackung(*vorrat.Vorrat, dialog.Tabletten());
    if (!summe) {
        FehlerZeigen(Text(kapsolin::PackungZuGrossText(name)));
        return;
    }
    z.VorratSetzen(kapsolin::DezimalText(*summe));
    BearbeitenBeginnen();
}

// Without the file's rows the list would be empty, which a doctor would read as no medication.
bool TForm_Kapsolin::VorratslisteMoeglich() {
    if (m_sitzung.Lesefehler()) {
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
    const Druckwege::PdfErgebnis pdf =
        m_druckwege.PdfSpeichern(this, VorratslisteDesFensters(), m_Heute, m_sitzung.IniPfad());
    if (!pdf.Grund.isEmpty()) {
        FehlerZeigen("Die Vorratsliste konnte nicht gespeichert werden\r\n" + pdf.Grund);
    } else if (!pdf.Pfad.isEmpty()) {
        // Until the next change of mode, the message line says where the PDF went.
        m_mitteilung->GekuerztSetzen(pdf.Mitteilung(), Modusfarbe(m_Bearbeitungsmodus));
    }
}

kapsolin::Vorratsliste TForm_Kapsolin::VorratslisteDesFensters() const {
    const kapsolin::GespeicherteWerte& datei = m_sitzung.Dateiwerte();
    return kapsolin::VorratslisteDesFensters(
        datei, kapsolin::TageSeitSpeicherdatum(datei.LetztesDatum, m_Heute), m_gezeigt,
        m_zeilen->Lesen(), m_Heute);
}

// The file as the session holds it, brought up to today: the saving date, the evaluation, and
// every row's stock, days, run-out date and light.
void TForm_Kapsolin::DateistandZeigen(const kapsolin::AnfangsanzeigeErgebnis& anzeige) {
    Beschriften(m_ui->Label_Altdatum,
                Text(kapsolin::AnzeigeText(m_sitzung.Dateiwerte().LetztesDatum)));
    const kapsolin::AuswertungsErgebnis& auswertung = anzeige.Auswertung;
    Beschriften(m_ui->Label_Tage, Text(auswertung.TageText));
    m_ui->Shape11->FuellfarbeSetzen(auswertung.Speicherampel);
    Beschriften(m_ui->Label_Speichermitteilung, Text(auswertung.Speicherhinweis));
    // The stock update replaces the shown stock of every named row, then the rows show it.
    kapsolin::VorraeteUebernehmen(m_gezeigt, anzeige.Zeilen);
    m_zeilen->AnzeigenZeigen(anzeige.Zeilen);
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
