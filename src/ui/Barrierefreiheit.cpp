#include "Barrierefreiheit.h"

#include "GespeicherteWerte.h"
#include "Kreis.h"
#include "VorratAnpassen.h"

#include <QAccessibleWidget>
#include <QLabel>

using kapsolin::Ampelfarbe;

namespace {

// Qt reads a label's name from its text; once the label has a name of its own ("Tage 3"), the
// text it shows would be lost to a screen reader. It becomes the value and, unless the label has
// a description of its own, the description, which is what reaches AT-SPI.
class BenannteAnzeige : public QAccessibleWidget {
public:
    explicit BenannteAnzeige(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text art) const override {
        const QString angezeigt = static_cast<QLabel*>(widget())->text();
        if (art == QAccessible::Value ||
            (art == QAccessible::Description && widget()->accessibleDescription().isEmpty())) {
            return angezeigt;
        }
        return QAccessibleWidget::text(art);
    }
};

QAccessibleInterface* BenannteAnzeigeFuer(const QString&, QObject* objekt) {
    auto* label = qobject_cast<QLabel*>(objekt);
    if (label == nullptr || label->accessibleName().isEmpty()) {
        return nullptr;
    }
    return new BenannteAnzeige(label);
}

} // namespace

void BedienelementeBenennen(QWidget* fenster) {
    static const bool fabrikEingerichtet = [] {
        QAccessible::installFactory(BenannteAnzeigeFuer);
        return true;
    }();
    (void)fabrikEingerichtet;

    const auto benennen = [fenster](const QString& element, const QString& name) {
        fenster->findChild<QWidget*>(element)->setAccessibleName(name);
    };
    // An active screen reader may have asked for a label while the description was applied;
    // dropping that answer lets the next question reach the factory.
    const auto anzeigeBenennen = [fenster, benennen](const QString& element, const QString& name) {
        benennen(element, name);
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(
            QAccessible::queryAccessibleInterface(fenster->findChild<QLabel*>(element))));
    };
    // The limits the lights are judged by, so a screen reader never states other ones.
    const Kreis::Zustandstexte ampel = {
        {Ampelfarbe::clRed, QString("rot: höchstens %1 Tage").arg(kapsolin::RotHoechstensTage)},
        {Ampelfarbe::clYellow, QString("gelb: %1 bis %2 Tage")
                                   .arg(kapsolin::RotHoechstensTage + 1)
                                   .arg(kapsolin::GelbHoechstensTage)},
        {Ampelfarbe::clGreen,
         QString("grün: mindestens %1 Tage").arg(kapsolin::GelbHoechstensTage + 1)},
    };
    for (int i = 1; i <= kapsolin::AnzahlZeilen; ++i) {
        const QString nr = QString::number(i);
        benennen("Edit_M" + nr, "Medikament " + nr);
        benennen("ListBox_M" + nr, "Einnahme " + nr);
        benennen("Edit_Vorrat" + nr, "Vorrat " + nr);
        anzeigeBenennen("Label_Tage" + nr, "Tage " + nr);
        anzeigeBenennen("Label_Datum" + nr, "Reichweite bis " + nr);
        benennen("Shape" + nr, "Status " + nr);
        fenster->findChild<Kreis*>("Shape" + nr)->ZustandstexteSetzen(ampel);
    }
    benennen("Shape11", "Speicherzeitpunkt");
    fenster->findChild<Kreis*>("Shape11")->ZustandstexteSetzen({
        {Ampelfarbe::clGreen, "grün: heute ist ein guter Tag zum Speichern"},
        {Ampelfarbe::clRed, "rot: heute ist kein guter Tag zum Speichern"},
    });
    // The arrows' captions are pictures; their names say the direction.
    benennen("Button_hoch", "nach oben");
    benennen("Button_runter", "nach unten");
}
