#pragma once

#include <QDialog>
#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;

// Asks how many tablets a bought pack adds to a medication: a whole number from 1 to 100000.
// The field shows whatever is typed or pasted; Return accepts once it is such a number, Escape
// cancels. Below the field it names the range and, for any other text, why OK stays greyed out.
class PackungDialog : public QDialog {
    Q_OBJECT

public:
    PackungDialog(const QString& name, QWidget* parent);

    std::int32_t Tabletten() const;

private:
    void EingabePruefen();

    QLineEdit* m_anzahl;
    QLabel* m_bereich;
    QPushButton* m_ok;
};
