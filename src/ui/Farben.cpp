/*
 * Translates status values into Qt colours and writes them into a widget's palette.
 */
#include "Farben.h"

#include <QApplication>
#include <QWidget>

std::optional<QColor> FarbeVon(kapsolin::Ampelfarbe farbe) {
    if (farbe == kapsolin::Ampelfarbe::clDefault) {
        return std::nullopt;
    }
    // Red is the lowest byte: 0x0000FFFF gives red 255, green 255, blue 0, which is yellow.
    const auto wert = static_cast<std::uint32_t>(farbe);
    return QColor(wert & 0xFF, (wert >> 8) & 0xFF, (wert >> 16) & 0xFF);
}

void Einfaerben(QWidget* widget, QPalette::ColorRole rolle, kapsolin::Ampelfarbe farbe) {
    QPalette palette = widget->palette();
    if (const auto farbwert = FarbeVon(farbe)) {
        palette.setColor(rolle, *farbwert);
    } else {
        // Each group is copied by itself, since the style may give a disabled widget another
        // brush.
        const QPalette standard = QApplication::palette(widget);
        for (const auto gruppe : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            palette.setBrush(gruppe, rolle, standard.brush(gruppe, rolle));
        }
    }
    widget->setPalette(palette);
}
