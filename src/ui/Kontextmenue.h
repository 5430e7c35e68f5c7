#pragma once

#include <QPoint>

class QWidget;

// Whether a right click at `stelle` in `fenster` is one for the control under it rather than for
// the window: fields and lists have menus of their own, and a button's click is no menu's.
bool ClickFuerBedienelement(const QWidget* fenster, QPoint stelle);
