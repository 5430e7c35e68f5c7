#pragma once

#include <QObject>

// Installed on a push button, Return and the keypad's Enter press it, as Space does. autoDefault
// would do the same, but the style then draws the focused button with the frame of a default
// button.
class Eingabetaste : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* objekt, QEvent* event) override;
};
