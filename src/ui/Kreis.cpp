/*
 * Draws a status light as a filled circle and keeps its tooltip and accessible description in step
 * with the colour.
 */
#include "Kreis.h"

#include "Farben.h"

#include <QPainter>

Kreis::Kreis(QWidget* parent) : QWidget(parent) {}

void Kreis::FuellfarbeSetzen(kapsolin::Ampelfarbe farbe) {
    // Setting the same colour again causes no repaint.
    if (farbe != m_fuellfarbe) {
        m_fuellfarbe = farbe;
        ZustandstextAnzeigen();
        update();
    }
}

void Kreis::ZustandstexteSetzen(Zustandstexte texte) {
    m_zustandstexte = std::move(texte);
    // The colour may have been set before the texts, so its text is looked up again.
    ZustandstextAnzeigen();
}

void Kreis::ZustandstextAnzeigen() {
    const auto text = m_zustandstexte.find(m_fuellfarbe);
    // A colour without a text clears both descriptions, so none stays from the colour before.
    const QString zustand = text == m_zustandstexte.end() ? QString() : text->second;
    setAccessibleDescription(zustand);
    setToolTip(zustand);
}

void Kreis::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1));
    painter.setBrush(FarbeVon(m_fuellfarbe).value_or(palette().color(QPalette::Base)));
    // The largest circle that fits, centred; half a pixel in so the outline is not cut.
    const qreal durchmesser = std::min(width(), height()) - 1.0;
    // At 20 by 16 pixels the diameter is 15, the left edge 2.5 and the top 0.5.
    painter.drawEllipse(QRectF((width() - durchmesser) / 2, (height() - durchmesser) / 2,
                               durchmesser, durchmesser));
}
