#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where a window with the outer size `rahmen` goes: at `wunsch` where all of it fits into
// `verfuegbar` (a screen less its task bars); otherwise moved in as little as it takes, its top
// left corner inside first, so that title bar and the controls at its top stay in reach even on a
// screen smaller than the window.
QPoint SichtbareStelle(QPoint wunsch, QSize rahmen, const QRect& verfuegbar);
