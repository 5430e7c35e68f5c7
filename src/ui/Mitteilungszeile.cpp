/*
 * Sets the message's text and colour, then places the hint beside it, going by the left edge noted
 * at construction.
 */
#include "Mitteilungszeile.h"

#include "Beschriftung.h"
#include "Farben.h"

#include <QLabel>
#include <algorithm>

namespace {

// The window's margin right of its widest controls.
constexpr int Rand = 16;

} // namespace

Mitteilungszeile::Mitteilungszeile(QLabel* mitteilung, QLabel* hinweis)
    : m_mitteilung(mitteilung), m_hinweis(hinweis), m_hinweisLinks(hinweis->x()) {}

void Mitteilungszeile::Setzen(const QString& text, kapsolin::Ampelfarbe farbe) {
    Beschriften(m_mitteilung, text);
    Einfaerben(m_mitteilung, QPalette::WindowText, farbe);
    constexpr int Abstand = 8;
    // Measured from the noted edge, not the current one, so the hint returns after a long message.
    // A message ending at pixel 309 puts it at 318 or further right.
    m_hinweis->move(std::max(m_hinweisLinks, m_mitteilung->geometry().right() + 1 + Abstand),
                    m_hinweis->y());
}

void Mitteilungszeile::GekuerztSetzen(const QString& text, kapsolin::Ampelfarbe farbe) {
    const int breite = m_mitteilung->parentWidget()->width() - m_mitteilung->x() - Rand;
    Setzen(m_mitteilung->fontMetrics().elidedText(text, Qt::ElideMiddle, breite), farbe);
}
