#include "Fensterstelle.h"

#include <algorithm>

namespace {

int Hineingeschoben(int wunsch, int laenge, int anfang, int ende) {
    return std::max(anfang, std::min(wunsch, ende - laenge));
}

} // namespace

QPoint SichtbareStelle(QPoint wunsch, QSize rahmen, const QRect& verfuegbar) {
    const int rechts = verfuegbar.x() + verfuegbar.width();
    const int unten = verfuegbar.y() + verfuegbar.height();
    return {Hineingeschoben(wunsch.x(), rahmen.width(), verfuegbar.x(), rechts),
            Hineingeschoben(wunsch.y(), rahmen.height(), verfuegbar.y(), unten)};
}
