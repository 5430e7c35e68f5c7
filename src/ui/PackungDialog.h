#pragma once

#include <QDialog>
#include <cstdint>

class QLineEdit;
class QPushButton;

// Asks how many tablets a bought pack adds to a medication: a whole number from 1 to 100000.
// Return accepts once the number is valid, Escape cancels.
class PackungDialog : public QDialog {
    Q_OBJECT

public:
    PackungDialog(const QString& name, QWidget* parent);

    std::int32_t Tabletten() const;

private:
    QLineEdit* m_anzahl;
    QPushButton* m_ok;
};
