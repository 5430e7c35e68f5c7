/*
 * Sets label texts and shifts the value beside a caption into reach.
 */
#include "Beschriftung.h"

#include <QLabel>
#include <QVariant>
#include <algorithm>

void Beschriften(QLabel* label, const QString& text) {
    label->setText(text);
    if (label->property("autoSize").toBool()) {
        label->adjustSize();
    }
}

void NebenBeschriftungRuecken(const QLabel* beschriftung, QWidget* wert) {
    constexpr int Mindestabstand = 3;
    constexpr int Hoechstabstand = 5;
    const int ende = beschriftung->geometry().right() + 1;
    // With `ende` 100, x 101 moves to 103, 104 stays, 120 moves to 105.
    wert->move(std::clamp(wert->x(), ende + Mindestabstand, ende + Hoechstabstand), wert->y());
}
