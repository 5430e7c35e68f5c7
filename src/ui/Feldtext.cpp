/*
 * Keeps a field's original bytes as dynamic properties, together with the text they were shown as.
 */
#include "Feldtext.h"

#include "Zeichensatz.h"

#include <QByteArray>
#include <QLineEdit>
#include <QVariant>

namespace {

constexpr const char* GesetzteBytes = "kapsolinBytes";
constexpr const char* GesetzterText = "kapsolinText";

} // namespace

void FeldSetzen(QLineEdit* feld, const std::string& bytes) {
    const QString text = QString::fromStdString(kapsolin::AnzeigeText(bytes));
    // Both properties come before setText, whose textChanged handlers may already call FeldText.
    feld->setProperty(GesetzteBytes, QByteArray::fromStdString(bytes));
    feld->setProperty(GesetzterText, text);
    feld->setText(text);
}

std::string FeldText(const QLineEdit* feld) {
    const QString text = feld->text();
    const QVariant gesetzt = feld->property(GesetzterText);
    // Text is compared, not edits: typing a letter and deleting it again still yields the original
    // bytes.
    if (gesetzt.isValid() && gesetzt.toString() == text) {
        return feld->property(GesetzteBytes).toByteArray().toStdString();
    }
    return text.toStdString();
}
