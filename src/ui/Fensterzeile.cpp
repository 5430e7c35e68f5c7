#include "Fensterzeile.h"

#include "Dosis.h"
#include "Farben.h"
#include "Feldtext.h"
#include "Kreis.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <limits>

using kapsolin::Ampelfarbe;

Fensterzeile::Fensterzeile(const QWidget* fenster, int nr, QValidator* einzeilig) {
    const QString n = QString::number(nr);
    m_name = fenster->findChild<QLineEdit*>("Edit_M" + n);
    m_dosis = fenster->findChild<QListWidget*>("ListBox_M" + n);
    m_vorrat = fenster->findChild<QLineEdit*>("Edit_Vorrat" + n);
    m_tage = fenster->findChild<QLabel*>("Label_Tage" + n);
    m_datum = fenster->findChild<QLabel*>("Label_Datum" + n);
    m_licht = fenster->findChild<Kreis*>("Shape" + n);
    for (QLineEdit* feld : {m_name, m_vorrat}) {
        feld->setValidator(einzeilig);
        // Values of any length: a cut value would be saved cut.
        feld->setMaxLength(std::numeric_limits<int>::max());
    }
    m_vorrat->setContextMenuPolicy(Qt::CustomContextMenu);
}

bool Fensterzeile::Benannt() const {
    return !m_name->text().isEmpty();
}

QString Fensterzeile::AngezeigterName() const {
    return m_name->text();
}

kapsolin::GespeicherteZeile Fensterzeile::Lesen() const {
    return {FeldText(m_name), GewaehlteDosis(), FeldText(m_vorrat)};
}

std::string Fensterzeile::GewaehlteDosis() const {
    const QList<QListWidgetItem*> gewaehlt = m_dosis->selectedItems();
    return gewaehlt.isEmpty() ? std::string() : gewaehlt.first()->text().toStdString();
}

void Fensterzeile::WerteZeigen(const kapsolin::GespeicherteZeile& werte, int dosisPosition) {
    FeldSetzen(m_name, werte.Medikament);
    DosisPositionSetzen(dosisPosition);
    FeldSetzen(m_vorrat, werte.Vorrat);
}

void Fensterzeile::AnzeigeZeigen(const kapsolin::ZeilenAnzeige& anzeige) {
    if (anzeige.Gefuellt) {
        FeldSetzen(m_vorrat, anzeige.Vorrat);
        m_tage->setText(QString::fromStdString(anzeige.Tage));
        m_datum->setText(QString::fromStdString(anzeige.Datum));
    }
    m_licht->FuellfarbeSetzen(anzeige.Farbe);
}

void Fensterzeile::DosisPositionSetzen(int position) {
    m_dosis->setCurrentRow(position, QItemSelectionModel::ClearAndSelect);
    m_dosis->scrollToItem(m_dosis->item(position), QAbstractItemView::PositionAtTop);
}

void Fensterzeile::VorratSetzen(const std::string& vorrat) {
    FeldSetzen(m_vorrat, vorrat);
}

void Fensterzeile::Markieren(bool aktuell) {
    const Ampelfarbe farbe = aktuell ? Ampelfarbe::clYellow : Ampelfarbe::clDefault;
    Einfaerben(m_name, QPalette::Base, farbe);
    Einfaerben(m_vorrat, QPalette::Base, farbe);
}

void Fensterzeile::Schreibschuetzen(bool schreibgeschuetzt) {
    m_name->setReadOnly(schreibgeschuetzt);
    m_vorrat->setReadOnly(schreibgeschuetzt);
}

void Fensterzeile::Sperren() {
    m_name->setEnabled(false);
    m_dosis->setEnabled(false);
    m_vorrat->setEnabled(false);
    m_licht->FuellfarbeSetzen(Ampelfarbe::clDefault);
}

// Name and stock travel as bytes, so a name read from the file keeps its bytes in its new row.
Fensterzeile::Inhalt Fensterzeile::InhaltLesen() const {
    return {FeldText(m_name), GewaehlteDosis(), FeldText(m_vorrat),
            m_tage->text(),   m_datum->text(),  m_licht->Fuellfarbe()};
}

void Fensterzeile::InhaltSetzen(const Inhalt& inhalt) {
    FeldSetzen(m_name, inhalt.Name);
    DosisPositionSetzen(kapsolin::DosisIndex(inhalt.Dosis));
    FeldSetzen(m_vorrat, inhalt.Vorrat);
    m_tage->setText(inhalt.Tage);
    m_datum->setText(inhalt.Datum);
    m_licht->FuellfarbeSetzen(inhalt.Licht);
}
