/*
 * Shows modal message boxes and turns the button pressed into an answer. Both forms of the
 * question about a changed data file run through the one asking function, which returns a position
 * in the list of captions. The order of the captions and the order of the answers must therefore
 * agree.
 */
#include "Boxen.h"

#include "Meldungstext.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <array>
#include <cstddef>

void FehlerboxZeigen(QWidget* eltern, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, "Fehler", QString(), QMessageBox::Ok, eltern);
    box.setTextFormat(Qt::PlainText);
    // The box starts without text so that its label can be found first: words are shortened by the
    // metrics of the font that draws them.
    const auto* label = box.findChild<QLabel*>("qt_msgbox_label");
    box.setText(
        LangeWoerterKuerzen(text, label != nullptr ? label->fontMetrics() : box.fontMetrics()));
    box.exec();
}

int FehlerboxFragen(QWidget* eltern, const QString& text, const QStringList& knoepfe) {
    QMessageBox box(QMessageBox::NoIcon, "Fehler", text, QMessageBox::NoButton, eltern);
    box.setTextFormat(Qt::PlainText);
    QList<QPushButton*> angeboten;
    for (const QString& knopf : knoepfe) {
        const bool letzter = angeboten.size() + 1 == knoepfe.size();
        angeboten << box.addButton(knopf,
                                   letzter ? QMessageBox::RejectRole : QMessageBox::AcceptRole);
    }
    // `knoepfe` must hold at least one caption, as constLast needs an entry.
    box.setDefaultButton(angeboten.constLast());
    box.setEscapeButton(angeboten.constLast());
    box.exec();
    const qsizetype gedrueckt = angeboten.indexOf(qobject_cast<QPushButton*>(box.clickedButton()));
    // A button not found gives -1, answered as the last position: 2 of three.
    return gedrueckt < 0 ? static_cast<int>(knoepfe.size()) - 1 : static_cast<int>(gedrueckt);
}

kapsolin::Aenderungsantwort AenderungFragen(QWidget* eltern, const QString& grund, bool neuLadbar) {
    using kapsolin::Aenderungsantwort;
    if (!neuLadbar) {
        return FehlerboxFragen(eltern, grund, {"Trotzdem speichern", "Abbrechen"}) == 0
                   ? Aenderungsantwort::TrotzdemSpeichern
                   : Aenderungsantwort::Abbrechen;
    }
    const int antwort = FehlerboxFragen(
        eltern,
        grund + "\r\n„Neu laden“ zeigt die Datei, wie sie jetzt ist; was hier eingegeben und "
                "nicht gespeichert wurde, geht dabei verloren.",
        {"Trotzdem speichern", "Neu laden", "Abbrechen"});
    // Position 1 is NeuLaden here, but Abbrechen in the two-button question above.
    return std::array{Aenderungsantwort::TrotzdemSpeichern, Aenderungsantwort::NeuLaden,
                      Aenderungsantwort::Abbrechen}[static_cast<std::size_t>(antwort)];
}
