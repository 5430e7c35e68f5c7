/*
 * Finds out whose click it is by climbing from the innermost widget at the point up to the window.
 */
#include "Kontextmenue.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QLineEdit>

bool ClickFuerBedienelement(const QWidget* fenster, QPoint stelle) {
    // A list is hit on its viewport, so parents are tested too; with no child there, the answer is
    // false.
    for (const QWidget* element = fenster->childAt(stelle);
         element != nullptr && element != fenster; element = element->parentWidget()) {
        if (qobject_cast<const QLineEdit*>(element) != nullptr ||
            qobject_cast<const QAbstractItemView*>(element) != nullptr ||
            qobject_cast<const QAbstractButton*>(element) != nullptr) {
            return true;
        }
    }
    return false;
}
