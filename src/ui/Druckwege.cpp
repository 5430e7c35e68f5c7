/*
 * Brings the supply list to paper or into a PDF file. Printing goes through a module loaded on
 * first use, which receives page setup and drawing as callbacks; saving works out a proposed name,
 * has a path chosen and then writes the file. Failures travel back to the caller as German text,
 * while a target refused in the file dialog is reported there at once. A cancel yields no text on
 * either route.
 */
#include "Druckwege.h"

#include "Anwendung.h"
#include "Boxen.h"
#include "PdfZiel.h"
#include "Vorratsseite.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLibrary>
#include <QPagedPaintDevice>
#include <QStandardPaths>
#include <QStringList>

namespace {

// The name proposed for a PDF of the list, without its ending.
QString Dokumentname(const kapsolin::Vorratsliste& liste) {
    // A day that cannot be read becomes the value 0, so a name is still formed.
    QString name = QString::fromStdString(
        kapsolin::PdfDateiname(kapsolin::DatumLesen(liste.Heute).value_or(0)));
    // Takes off the four characters of ".pdf", which the print dialog adds itself when printing to
    // a file.
    name.chop(4);
    return name;
}

QString SystemDrucken(QWidget* eltern, const kapsolin::Vorratsliste& liste) {
    QtTexteDeutsch();
    QString grund;
    const DruckdialogFunktion drucken = DruckmodulLaden(grund);
    if (drucken == nullptr) {
        return grund;
    }
    // The call returns only after the dialog is closed and the drawing done, so the callback may
    // hold `liste` by reference.
    const int ergebnis = drucken(
        eltern, Dokumentname(liste),
        [](QPagedPaintDevice& geraet) { kapsolin::A4Einrichten(geraet); },
        [&liste](QPagedPaintDevice& geraet) {
            return kapsolin::VorratslisteZeichnen(liste, geraet);
        });
    switch (ergebnis) {
    case DruckFehlgeschlagen:
        return QStringLiteral("Der Drucker nahm die Seite nicht an.");
    case DruckKeinDrucker:
        return QStringLiteral("Es ist kein Drucker eingerichtet.");
    // Printed and cancelled both end here, as neither needs a message.
    default:
        return {};
    }
}

// The file dialog refuses the program's own files as soon as they are chosen: before it asks
// whether to replace one, which would read as if it might.
class PdfDateiDialog : public QFileDialog {
public:
    PdfDateiDialog(QWidget* eltern, const QString& vorschlag, std::string datendatei)
        : QFileDialog(eltern, QStringLiteral("Vorratsliste als PDF speichern"), vorschlag,
                      QStringLiteral("PDF-Dateien (*.pdf)")),
          m_datendatei(std::move(datendatei)) {}

protected:
    void accept() override {
        const QStringList gewaehlt = selectedFiles();
        const std::string grund =
            gewaehlt.isEmpty()
                ? std::string()
                : kapsolin::PdfZielGrund(gewaehlt.constFirst().toStdString(), m_datendatei);
        if (!grund.empty()) {
            FehlerboxZeigen(this, QStringLiteral("Die Vorratsliste kann dort nicht gespeichert "
                                                 "werden\r\n") +
                                      QString::fromStdString(grund));
            // Without the base class's accept the dialog stays open, and the user can choose
            // another name.
            return;
        }
        QFileDialog::accept();
    }

private:
    std::string m_datendatei;
};

QString PdfDateiErfragen(QWidget* eltern, const QString& vorschlag, const std::string& datendatei) {
    QtTexteDeutsch();
    PdfDateiDialog dialog(eltern, vorschlag, datendatei);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.selectFile(vorschlag);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().constFirst();
}

} // namespace

// Success gives the path alone, failure the reason alone, and a cancel neither, so a caller can
// tell the three apart. The data file's path goes to the dialog and again to the writing, which
// repeats the check on the target.
Druckwege::PdfErgebnis Druckwege::PdfSpeichern(QWidget* eltern, const kapsolin::Vorratsliste& liste,
                                               kapsolin::Datumswert heute,
                                               const std::string& datendatei) const {
    // A new account may have no documents folder yet, and a dialog in a missing folder cannot
    // save.
    QString ordner = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (ordner.isEmpty() || !QFileInfo(ordner).isDir()) {
        ordner = QDir::homePath();
    }
    const QString vorschlag = ordner + '/' + QString::fromStdString(kapsolin::PdfDateiname(heute));
    const QString pfad = PdfDateiWaehlen(eltern, vorschlag, datendatei);
    if (pfad.isEmpty()) {
        return {};
    }
    const std::string grund = kapsolin::VorratslisteAlsPdf(liste, pfad.toStdString(), datendatei);
    if (!grund.empty()) {
        return {{}, QString::fromStdString(grund)};
    }
    return {pfad, {}};
}

QString Druckwege::PdfErgebnis::Mitteilung() const {
    return QStringLiteral("Vorratsliste gespeichert: ") + QDir::toNativeSeparators(Pfad);
}

Druckwege SystemDruckwege() {
    return {SystemDrucken, PdfDateiErfragen};
}

// Tries the places in order and keeps the function once found; a failure is not kept, so the next
// call searches again. `grund` counts only when the result is null: a miss in the first place
// leaves its text there even if the second succeeds.
DruckdialogFunktion DruckmodulLaden(QString& grund) {
    static DruckdialogFunktion geladen = nullptr;
    if (geladen != nullptr) {
        return geladen;
    }
    // Installed, the module lies in the library folder; built in the tree, beside the program.
    const QString ordner = QCoreApplication::applicationDirPath();
    const QStringList orte = {ordner +
                                  QStringLiteral("/" KAPSOLIN_MODULORDNER "/" KAPSOLIN_DRUCKMODUL),
                              ordner + QStringLiteral("/" KAPSOLIN_DRUCKMODUL)};
    for (const QString& ort : orte) {
        // Destroying a QLibrary does not unload the library, so the function stays callable after
        // `modul` is gone.
        QLibrary modul(ort);
        geladen = reinterpret_cast<DruckdialogFunktion>(modul.resolve("KapsolinDruckdialog"));
        if (geladen != nullptr) {
            return geladen;
        }
        // Each miss overwrites the one before, so the caller reads the error of the last place
        // tried.
        grund = QStringLiteral("Das Druckmodul fehlt: ") + modul.errorString();
    }
    return nullptr;
}
