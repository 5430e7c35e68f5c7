#include "PackungDialog.h"

#include "Meldungstext.h"
#include "Packung.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValidator>
#include <algorithm>

namespace {

// Digits only, whatever locale the desktop runs in: no signs, no group separators. A number
// outside the range may still be typed, so that the dialog can say what is wrong with it.
class ZiffernPruefer : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& eingabe, int& /*position*/) const override {
        const bool ziffern = std::all_of(eingabe.cbegin(), eingabe.cend(), [](QChar zeichen) {
            return zeichen >= u'0' && zeichen <= u'9';
        });
        return ziffern ? Acceptable : Invalid;
    }
};

enum class Eingabe { Passend, ZuWenig, ZuViel };

// The line below the field: the range, and why a number outside it cannot be taken.
QString Bereichshinweis(Eingabe eingabe) {
    const QString bereich = QString("%1 bis %2 Tabletten")
                                .arg(kapsolin::PackungMindestens)
                                .arg(kapsolin::PackungHoechstens);
    switch (eingabe) {
    case Eingabe::ZuWenig:
        return "Zu wenig: erlaubt sind " + bereich + ".";
    case Eingabe::ZuViel:
        return "Zu viel: erlaubt sind " + bereich + ".";
    case Eingabe::Passend:
        break;
    }
    return "Erlaubt sind " + bereich + ".";
}

} // namespace

PackungDialog::PackungDialog(const QString& name, QWidget* parent) : QDialog(parent) {
    setObjectName("Dialog_Packung");
    setWindowTitle("Packung hinzufügen");
    auto* frage = new QLabel(this);
    frage->setObjectName("Label_Frage");
    // Names come from the user: never read them as markup.
    frage->setTextFormat(Qt::PlainText);
    frage->setText(
        LangeWoerterKuerzen("Wie viele Tabletten kommen zu " + name + " dazu?", fontMetrics()));
    m_anzahl = new QLineEdit(this);
    m_anzahl->setObjectName("Edit_Anzahl");
    m_anzahl->setAccessibleName("Anzahl Tabletten");
    m_anzahl->setValidator(new ZiffernPruefer(m_anzahl));
    m_bereich = new QLabel(this);
    m_bereich->setObjectName("Label_Bereich");
    m_bereich->setTextFormat(Qt::PlainText);
    // As wide as its longest text from the start, so the dialog keeps its size while one types.
    int breite = 0;
    for (const Eingabe eingabe : {Eingabe::Passend, Eingabe::ZuWenig, Eingabe::ZuViel}) {
        breite =
            std::max(breite, m_bereich->fontMetrics().horizontalAdvance(Bereichshinweis(eingabe)));
    }
    m_bereich->setMinimumWidth(breite);
    auto* knoepfe = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = knoepfe->button(QDialogButtonBox::Ok);
    m_ok->setText("OK");
    knoepfe->button(QDialogButtonBox::Cancel)->setText("Abbrechen");
    // A number out of range or none at all cannot be accepted, not even with Return.
    m_ok->setEnabled(false);
    connect(m_anzahl, &QLineEdit::textChanged, this, &PackungDialog::EingabePruefen);
    connect(knoepfe, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(knoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frage);
    layout->addWidget(m_anzahl);
    layout->addWidget(m_bereich);
    layout->addWidget(knoepfe);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    EingabePruefen();
    m_anzahl->setFocus();
}

void PackungDialog::EingabePruefen() {
    const QString text = m_anzahl->text();
    bool zahl = false;
    const qlonglong anzahl = QLocale::c().toLongLong(text, &zahl);
    // Digits too many for any integer are too many tablets as well.
    const bool zuViel = !text.isEmpty() && (!zahl || anzahl > kapsolin::PackungHoechstens);
    const bool zuWenig = zahl && anzahl < kapsolin::PackungMindestens;
    m_ok->setEnabled(zahl && !zuViel && !zuWenig);
    m_bereich->setText(Bereichshinweis(zuViel    ? Eingabe::ZuViel
                                       : zuWenig ? Eingabe::ZuWenig
                                                 : Eingabe::Passend));
    m_anzahl->setAccessibleDescription(m_bereich->text());
}

std::int32_t PackungDialog::Tabletten() const {
    return QLocale::c().toInt(m_anzahl->text());
}
