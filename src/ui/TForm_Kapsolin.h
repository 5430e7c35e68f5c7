#pragma once

#include "Ampelfarbe.h"
#include "Auswertung.h"
#include "Dateisperre.h"
#include "Dateistand.h"
#include "Datenpfad.h"
#include "Datum.h"
#include "Druckwege.h"
#include "GespeicherteWerte.h"
#include "VorratAnpassen.h"

#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <string>

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class Kreis;

namespace kapsolin {
struct Vorratsliste;
}

namespace Ui {
class TForm_Kapsolin;
}

// The program's one window. Its handlers read the controls, call the supply model and the data
// file, and write the results back into the controls.
class TForm_Kapsolin : public QWidget {
    Q_OBJECT

public:
    explicit TForm_Kapsolin(
        kapsolin::Uhr uhr = kapsolin::JetztLokal,
        QString datenordner = QString::fromStdString(kapsolin::StandardDatenordner()),
        Druckwege druckwege = SystemDruckwege(), QWidget* parent = nullptr);
    ~TForm_Kapsolin() override;

    // Takes the data file for this window alone, for the window's whole life. False when another
    // window already has it: the box saying so has then been shown and closed, and the program
    // ends without showing this window.
    bool AlleinOeffnen();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* objekt, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // The six controls of one row.
    struct Zeile {
        QLineEdit* Edit_M;
        QListWidget* ListBox_M;
        QLineEdit* Edit_Vorrat;
        QLabel* Label_Tage;
        QLabel* Label_Datum;
        Kreis* Shape;
    };

    void EinmalStarten();
    void FormActivate();
    void ErsteBenutzungAnzeigen();
    void LesefehlerAnzeigen();
    void Button_BearbeitenClick();
    void ModusAnzeigen(bool bearbeiten);
    void Speichern();
    bool TrotzdemSpeichern();
    bool Fehlerkontrolle();
    void MitteilungSetzen(const QString& text, kapsolin::Ampelfarbe farbe);
    void Button_EndeClick();
    void Button_hochClick();
    void Button_runterClick();
    void ZeileVerschieben(int richtung);
    void ZeilenTauschen(int k, int j);
    void Edit_MEnter(int zeile);
    void Edit_VorratEnter(int zeile);
    void ZeileMarkieren(int zeile);
    void ListBox_MSelectionChange(int zeile);
    void Edit_VorratKontextmenue(int zeile, const QPoint& stelle);
    void PackungHinzufuegen(int zeile);
    bool VorratslisteMoeglich();
    void VorratslisteDrucken();
    void VorratslisteAlsPdfSpeichern();
    kapsolin::Vorratsliste VorratslisteDesFensters() const;
    bool Ungespeichert() const;
    void Auswertung();
    void AuswertungZeigen(const kapsolin::AuswertungsErgebnis& ergebnis);
    void VorratAnpassen();
    void ZeileZeigen(int zeile, const kapsolin::ZeilenAnzeige& anzeige);

    Zeile& ZeileNr(int zeile) { return m_zeilen[static_cast<std::size_t>(zeile - 1)]; }
    std::string GewaehlteDosis(int zeile) const;
    void DosisPositionSetzen(int zeile, int position);
    std::array<kapsolin::GespeicherteZeile, kapsolin::AnzahlZeilen> BildschirmZeilen() const;
    void FehlerZeigen(const QString& text);
    // Runs a handler so that nothing it throws escapes into the event loop.
    void Abgesichert(const std::function<void()>& handler);

    std::unique_ptr<Ui::TForm_Kapsolin> m_ui;
    std::array<Zeile, kapsolin::AnzahlZeilen> m_zeilen{};
    kapsolin::Uhr m_uhr;
    QString m_datenordner;
    Druckwege m_druckwege;
    QAction* m_vorratslisteDrucken = nullptr;
    bool m_gestartet = false;
    int m_hinweisLinks = 0;
    bool m_startLesefehler = false;
    // The file as this window last read or wrote it; a save over another program's change asks.
    kapsolin::Dateistand m_dateistand;
    std::unique_ptr<kapsolin::Dateisperre> m_sperre;
    // The data folder did not exist at start: the lock is taken once a save has made it.
    bool m_sperreNachholen = false;

    kapsolin::GespeicherteWerte m_werte;
    kapsolin::Datumswert m_Heute = 0;
    std::string m_HeuteText;
    std::string m_IniPfad;
    kapsolin::Datumswert m_Speicherdatum = 0;
    std::int32_t m_TageVergangen = 0;
    bool m_Bearbeitungsmodus = false;
    int m_AktuelleZeile = 0;
};
