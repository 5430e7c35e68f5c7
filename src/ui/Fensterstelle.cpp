#include "Fensterstelle.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace {

// Room for the frame a window manager adds, which is known only once the window is shown: a title
// bar and borders as wide as Windows draws them at 150 %.
constexpr QSize Rahmenzuschlag(16, 40);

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

void FensterHinstellen(QWidget* fenster, QPoint wunsch) {
    fenster->move(SichtbareStelle(wunsch, fenster->size() + Rahmenzuschlag,
                                  fenster->screen()->availableGeometry()));
}

void FensterEinpassen(QWidget* fenster) {
    const QRect rahmen = fenster->frameGeometry();
    fenster->move(
        fenster->pos() +
        SichtbareStelle(rahmen.topLeft(), rahmen.size(), fenster->screen()->availableGeometry()) -
        rahmen.topLeft());
}
