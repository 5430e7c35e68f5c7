#include "PackungDialog.h"

#include "Meldungstext.h"
#include "Packung.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

enum class Eingabe { Leer, Passend, ZuWenig, ZuViel, Negativ, Trenner, KeineZahl };

struct GeleseneAnzahl {
    Eingabe Art;
    std::int32_t Anzahl = 0; // read only where it is Passend
};

// The field takes whatever is typed or pasted, so that the user sees what is wrong with it; this
// reads it. Blanks around the number, as a paste may bring them, do not count, nor does a plus.
GeleseneAnzahl AnzahlLesen(const QString& eingabe) {
    const QString text = eingabe.trimmed();
    if (text.isEmpty()) {
        return {Eingabe::Leer};
    }
    const bool minus = text.front() == u'-';
    QStringView betrag = QStringView(text).sliced(minus || text.front() == u'+' ? 1 : 0);
    bool ziffern = false;
    bool trenner = false;
    for (const QChar zeichen : betrag) {
        if (zeichen >= u'0' && zeichen <= u'9') {
            ziffern = true;
        } else if (zeichen == u',' || zeichen == u'.') {
            trenner = true;
        } else {
            return {Eingabe::KeineZahl};
        }
    }
    if (!ziffern) {
        return {Eingabe::KeineZahl};
    }
    if (trenner) {
        return {Eingabe::Trenner};
    }
    while (betrag.size() > 1 && betrag.front() == u'0') {
        betrag = betrag.sliced(1);
    }
    if (minus && betrag != u"0") {
        return {Eingabe::Negativ};
    }
    // More digits than seven are too many in any case, and more than an int could hold.
    const int anzahl = betrag.size() > 7 ? kapsolin::PackungHoechstens + 1 : betrag.toInt();
    if (anzahl > kapsolin::PackungHoechstens) {
        return {Eingabe::ZuViel};
    }
    if (anzahl < kapsolin::PackungMindestens) {
        return {Eingabe::ZuWenig};
    }
    return {Eingabe::Passend, anzahl};
}

// The line below the field: the range, and why the text typed cannot be taken.
QString Bereichshinweis(Eingabe eingabe) {
    const QString bereich = QString("%1 bis %2 Tabletten")
                                .arg(kapsolin::PackungMindestens)
                                .arg(kapsolin::PackungHoechstens);
    switch (eingabe) {
    case Eingabe::ZuWenig:
        return "Zu wenig: erlaubt sind " + bereich + ".";
    case Eingabe::ZuViel:
        return "Zu viel: erlaubt sind " + bereich + ".";
    case Eingabe::Negativ:
        return "Keine negative Zahl: erlaubt sind " + bereich + ".";
    case Eingabe::Trenner:
        return "Ohne Komma und Punkt: erlaubt sind " + bereich + ".";
    case Eingabe::KeineZahl:
        return "Keine Zahl: erlaubt sind " + bereich + ".";
    case Eingabe::Leer:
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
    m_bereich = new QLabel(this);
    m_bereich->setObjectName("Label_Bereich");
    m_bereich->setTextFormat(Qt::PlainText);
    // As wide as its longest text from the start, so the dialog keeps its size while one types.
    int breite = 0;
    for (const Eingabe eingabe : {Eingabe::Passend, Eingabe::ZuWenig, Eingabe::ZuViel,
                                  Eingabe::Negativ, Eingabe::Trenner, Eingabe::KeineZahl}) {
        breite =
            std::max(breite, m_bereich->fontMetrics().horizontalAdvance(Bereichshinweis(eingabe)));
    }
    m_bereich->setMinimumWidth(breite);
    // The question wraps within that width: a long name makes the dialog taller, never wider.
    frage->setWordWrap(true);
    frage->setFixedWidth(breite);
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
    const Eingabe eingabe = AnzahlLesen(m_anzahl->text()).Art;
    m_ok->setEnabled(eingabe == Eingabe::Passend);
    m_bereich->setText(Bereichshinweis(eingabe));
    m_anzahl->setAccessibleDescription(m_bereich->text());
}

std::int32_t PackungDialog::Tabletten() const {
    return AnzahlLesen(m_anzahl->text()).Anzahl;
}
