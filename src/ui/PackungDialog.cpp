#include "PackungDialog.h"

#include "Packung.h"

#include <QDialogButtonBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

PackungDialog::PackungDialog(const QString& name, QWidget* parent) : QDialog(parent) {
    setObjectName("Dialog_Packung");
    setWindowTitle("Packung hinzufügen");
    auto* frage = new QLabel("Wie viele Tabletten kommen zu " + name + " dazu?", this);
    frage->setObjectName("Label_Frage");
    // Names come from the user: never read them as markup.
    frage->setTextFormat(Qt::PlainText);
    m_anzahl = new QLineEdit(this);
    m_anzahl->setObjectName("Edit_Anzahl");
    auto* pruefer =
        new QIntValidator(kapsolin::PackungMindestens, kapsolin::PackungHoechstens, m_anzahl);
    // Digits only: no group separators of whatever locale the desktop runs in.
    pruefer->setLocale(QLocale::c());
    m_anzahl->setValidator(pruefer);
    auto* knoepfe = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = knoepfe->button(QDialogButtonBox::Ok);
    m_ok->setText("OK");
    knoepfe->button(QDialogButtonBox::Cancel)->setText("Abbrechen");
    // A number out of range or none at all cannot be accepted, not even with Return.
    m_ok->setEnabled(false);
    connect(m_anzahl, &QLineEdit::textChanged, this,
            [this] { m_ok->setEnabled(m_anzahl->hasAcceptableInput()); });
    connect(knoepfe, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(knoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frage);
    layout->addWidget(m_anzahl);
    layout->addWidget(knoepfe);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_anzahl->setFocus();
}

std::int32_t PackungDialog::Tabletten() const {
    return QLocale::c().toInt(m_anzahl->text());
}
