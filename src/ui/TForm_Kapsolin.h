#pragma once

#include "Anfangsanzeige.h"
#include "Datum.h"
#include "Druckwege.h"
#include "Fensterzeilen.h"
#include "GespeicherteWerte.h"
#include "Mitteilungszeile.h"

#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QAction;

namespace kapsolin {
class Datensitzung;
struct Vorratsliste;
} // namespace kapsolin

namespace Ui {
class TForm_Kapsolin;
}

// The program's one window. Its handlers read the controls, call the supply model and the data
// session, and write the results back into the controls.
class TForm_Kapsolin : public QWidget {
    Q_OBJECT

public:
    // The window reads and saves its list through `sitzung`, which must outlive it.
    TForm_Kapsolin(kapsolin::Uhr uhr, kapsolin::Datensitzung& sitzung,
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
    void EinmalStarten();
    void FormActivate();
    void DateiAnzeigen();
    void NeuLaden();
    void ErsteBenutzungAnzeigen();
    void LesefehlerAnzeigen();
    void Button_BearbeitenClick();
    void BearbeitenBeginnen();
    void ModusAnzeigen(bool bearbeiten);
    void Speichern();
    bool
    Fehlerkontrolle(const std::array<kapsolin::GespeicherteZeile, kapsolin::AnzahlZeilen>& zeilen);
    void Button_EndeClick();
    void Button_hochClick();
    void Button_runterClick();
    void ZeileVerschieben(int richtung);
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
    void DateistandZeigen(const kapsolin::AnfangsanzeigeErgebnis& anzeige);

    void FehlerZeigen(const QString& text);
    // Runs a handler so that nothing it throws escapes into the event loop.
    void Abgesichert(const std::function<void()>& handler);

    std::unique_ptr<Ui::TForm_Kapsolin> m_ui;
    // Found once the window description is set up.
    std::optional<Fensterzeilen> m_zeilen;
    std::optional<Mitteilungszeile> m_mitteilung;
    kapsolin::Uhr m_uhr;
    kapsolin::Datensitzung& m_sitzung;
    Druckwege m_druckwege;
    QAction* m_vorratslisteDrucken = nullptr;
    bool m_gestartet = false;

    // The rows as the window showed them before anything was typed: the file's, with the stock
    // brought up to today. What the file holds is the session's.
    std::array<kapsolin::GespeicherteZeile, kapsolin::AnzahlZeilen> m_gezeigt;
    kapsolin::Datumswert m_Heute = 0;
    std::string m_HeuteText;
    bool m_Bearbeitungsmodus = false;
    int m_AktuelleZeile = 0;
};
