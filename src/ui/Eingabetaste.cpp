/*
 * Turns Return and Enter on a push button into a click and consumes the key; every other event
 * passes on.
 */
#include "Eingabetaste.h"

#include <QKeyEvent>
#include <QPushButton>

bool Eingabetaste::eventFilter(QObject* objekt, QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    auto* knopf = qobject_cast<QPushButton*>(objekt);
    const int taste = static_cast<QKeyEvent*>(event)->key();
    if (knopf == nullptr || (taste != Qt::Key_Return && taste != Qt::Key_Enter)) {
        return false;
    }
    knopf->click();
    return true;
}
