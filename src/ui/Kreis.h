#pragma once

#include "Ampelfarbe.h"

#include <QString>
#include <QWidget>
#include <map>

// A status light: a circle with a thin outline, filled with a status colour.
class Kreis : public QWidget {
    Q_OBJECT
    // The window description sets the fill colour as a toolkit colour value.
    Q_PROPERTY(uint fuellfarbe READ FuellfarbeWert WRITE FuellfarbeWertSetzen)

public:
    explicit Kreis(QWidget* parent = nullptr);

    kapsolin::Ampelfarbe Fuellfarbe() const { return m_fuellfarbe; }
    void FuellfarbeSetzen(kapsolin::Ampelfarbe farbe);

    // What each fill colour means, in words: the light's tooltip and its description for screen
    // readers follow the colour. A colour without a text leaves both empty.
    using Zustandstexte = std::map<kapsolin::Ampelfarbe, QString>;
    void ZustandstexteSetzen(Zustandstexte texte);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    uint FuellfarbeWert() const { return static_cast<uint>(m_fuellfarbe); }
    void FuellfarbeWertSetzen(uint wert) {
        FuellfarbeSetzen(static_cast<kapsolin::Ampelfarbe>(wert));
    }

    void ZustandstextAnzeigen();

    kapsolin::Ampelfarbe m_fuellfarbe = kapsolin::Ampelfarbe::clDefault;
    Zustandstexte m_zustandstexte;
};
