#include "Boxen.h"

#include "Meldungstext.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

void FehlerboxZeigen(QWidget* eltern, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, "Fehler", QString(), QMessageBox::Ok, eltern);
    box.setTextFormat(Qt::PlainText);
    const auto* label = box.findChild<QLabel*>("qt_msgbox_label");
    box.setText(
        LangeWoerterKuerzen(text, label != nullptr ? label->fontMetrics() : box.fontMetrics()));
    box.exec();
}

bool FehlerboxFragen(QWidget* eltern, const QString& text, const QString& ja, const QString& nein) {
    QMessageBox box(QMessageBox::NoIcon, "Fehler", text, QMessageBox::NoButton, eltern);
    box.setTextFormat(Qt::PlainText);
    QPushButton* jaKnopf = box.addButton(ja, QMessageBox::AcceptRole);
    QPushButton* neinKnopf = box.addButton(nein, QMessageBox::RejectRole);
    box.setDefaultButton(neinKnopf);
    box.setEscapeButton(neinKnopf);
    box.exec();
    return box.clickedButton() == jaKnopf;
}
