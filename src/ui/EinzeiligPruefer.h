#pragma once

#include <QValidator>

// Refuses CR, LF and Ctrl-Z in a one-line field: pasted, they would end the value's line in the
// data file and could forge the lines after it.
class EinzeiligPruefer : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& eingabe, int& position) const override;
};
