#include "Fensterzeile.h"

#include "Dosis.h"
#include "Farben.h"
#include "Feldtext.h"
#include "Kreis.h"
#include "Meldungstext.h"
#include "Zahlplatz.h"
#include "Zeichensatz.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QFontInfo>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTextDocument>
#include <QToolTip>
#include <limits>

using kapsolin::Ampelfarbe;

namespace {

// A field the user is not editing shows the beginning of its text: Qt would leave the view at the
// end of a long name, where the user stopped typing. A menu or another window taking the focus
// for a while is no leaving: the field keeps its selection then, as QLineEdit does.
class Feldanzeige : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* objekt, QEvent* event) override {
        auto* feld = static_cast<QLineEdit*>(objekt);
        if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason grund = static_cast<QFocusEvent*>(event)->reason();
            if (grund != Qt::PopupFocusReason && grund != Qt::ActiveWindowFocusReason) {
                feld->setCursorPosition(0);
            }
        } else if (event->type() == QEvent::ToolTip && !feld->toolTip().isEmpty()) {
            // In lines of its own: Qt would show a long name in one line running off the screen,
            // and none at all where that line is wider than a window may be. The lines keep their
            // blanks, and the text is the user's, which Qt would read as markup where it looks so.
            const QStringList zeilen = TooltipZeilen(feld->toolTip(), QToolTip::font());
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(),
                               Qt::convertFromPlainText(zeilen.join(u'\n'), Qt::WhiteSpacePre),
                               feld);
            return true;
        }
        return false;
    }
};

// A text the program sets is shown from its beginning; setText alone leaves the view at its end.
void FeldZeigen(QLineEdit* feld, const std::string& bytes) {
    FeldSetzen(feld, bytes);
    feld->setCursorPosition(0);
}

} // namespace

Fensterzeile::Fensterzeile(const QWidget* fenster, int nr, QValidator* einzeilig) {
    const QString n = QString::number(nr);
    m_name = fenster->findChild<QLineEdit*>("Edit_M" + n);
    m_dosis = fenster->findChild<QListWidget*>("ListBox_M" + n);
    m_vorrat = fenster->findChild<QLineEdit*>("Edit_Vorrat" + n);
    m_tage = fenster->findChild<QLabel*>("Label_Tage" + n);
    m_datum = fenster->findChild<QLabel*>("Label_Datum" + n);
    m_licht = fenster->findChild<Kreis*>("Shape" + n);
    m_tageRechts = m_tage->geometry().right();
    m_tageBreite = m_tage->width();
    m_zahlPixel = QFontInfo(m_vorrat->font()).pixelSize();
    for (QLineEdit* feld : {m_name, m_vorrat}) {
        feld->setValidator(einzeilig);
        // Values of any length: a cut value would be saved cut.
        feld->setMaxLength(std::numeric_limits<int>::max());
    }
    m_vorrat->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* anzeige = new Feldanzeige(m_name);
    m_name->installEventFilter(anzeige);
    m_vorrat->installEventFilter(anzeige);
    // A name wider than its field can be read whole in the tooltip. A screen reader would offer
    // the tooltip as the field's description and so read the name twice.
    QObject::connect(m_name, &QLineEdit::textChanged, m_name, &QWidget::setToolTip);
    m_name->setAccessibleDescription("Name des Medikaments");
    // A stock too wide for its field is shown smaller, never with its last digits hidden.
    QObject::connect(m_vorrat, &QLineEdit::textChanged, m_vorrat,
                     [feld = m_vorrat, pixel = m_zahlPixel] { FeldschriftEinpassen(feld, pixel); });
}

bool Fensterzeile::Benannt() const {
    return !m_name->text().isEmpty();
}

QString Fensterzeile::AngezeigterName() const {
    return NameKuerzen(m_name->text(), m_name->fontMetrics());
}

QString Fensterzeile::AngezeigterName(const std::string& bytes) const {
    return NameKuerzen(QString::fromStdString(kapsolin::AnzeigeText(bytes)), m_name->fontMetrics());
}

kapsolin::GespeicherteZeile Fensterzeile::Lesen() const {
    return {FeldText(m_name), GewaehlteDosis(), FeldText(m_vorrat)};
}

std::string Fensterzeile::GewaehlteDosis() const {
    const QList<QListWidgetItem*> gewaehlt = m_dosis->selectedItems();
    return gewaehlt.isEmpty() ? std::string() : gewaehlt.first()->text().toStdString();
}

void Fensterzeile::WerteZeigen(const kapsolin::GespeicherteZeile& werte, int dosisPosition) {
    FeldZeigen(m_name, werte.Medikament);
    DosisPositionSetzen(dosisPosition);
    FeldZeigen(m_vorrat, werte.Vorrat);
}

void Fensterzeile::AnzeigeZeigen(const kapsolin::ZeilenAnzeige& anzeige) {
    if (anzeige.Gefuellt) {
        FeldZeigen(m_vorrat, anzeige.Vorrat);
        TageZeigen(QString::fromStdString(anzeige.Tage));
        m_datum->setText(QString::fromStdString(anzeige.Datum));
    }
    m_licht->FuellfarbeSetzen(anzeige.Farbe);
}

void Fensterzeile::DosisPositionSetzen(int position) {
    m_dosis->setCurrentRow(position, QItemSelectionModel::ClearAndSelect);
    m_dosis->scrollToItem(m_dosis->item(position), QAbstractItemView::PositionAtTop);
}

void Fensterzeile::VorratSetzen(const std::string& vorrat) {
    FeldZeigen(m_vorrat, vorrat);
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
    FeldZeigen(m_name, inhalt.Name);
    DosisPositionSetzen(kapsolin::DosisIndex(inhalt.Dosis));
    FeldZeigen(m_vorrat, inhalt.Vorrat);
    TageZeigen(inhalt.Tage);
    m_datum->setText(inhalt.Datum);
    m_licht->FuellfarbeSetzen(inhalt.Licht);
}

// The days are right-aligned under their heading: a number wider than the label takes room to its
// left, up to the stock field, and a smaller font beyond that.
void Fensterzeile::TageZeigen(const QString& tage) {
    constexpr int Abstand = 6;
    ZahlZeigen(m_tage, tage, m_tageRechts, m_tageBreite, m_vorrat->geometry().right() + 1 + Abstand,
               m_zahlPixel);
}
