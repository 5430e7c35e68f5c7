#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// Where a window with the outer size `rahmen` goes: at `wunsch` where all of it fits into
// `verfuegbar` (a screen less its task bars); otherwise moved in as little as it takes, its top
// left corner inside first, so that title bar and the controls at its top stay in reach even on a
// screen smaller than the window.
QPoint SichtbareStelle(QPoint wunsch, QSize rahmen, const QRect& verfuegbar);

// Places a window not yet shown at `wunsch`, or where it fits on its screen with the frame a window
// manager may add.
void FensterHinstellen(QWidget* fenster, QPoint wunsch);
// Moves a shown window, whose frame is known now, as little as it takes to fit on its screen.
void FensterEinpassen(QWidget* fenster);
