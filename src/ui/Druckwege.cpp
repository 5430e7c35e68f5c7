#include "Druckwege.h"

#include "Vorratsliste.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QLibrary>
#include <QPagedPaintDevice>
#include <QStandardPaths>
#include <QStringList>

namespace {

QString SystemDrucken(QWidget* eltern, const kapsolin::Vorratsliste& liste) {
    QString grund;
    const DruckdialogFunktion drucken = DruckmodulLaden(grund);
    if (drucken == nullptr) {
        return grund;
    }
    const int ergebnis = drucken(
        eltern, [](QPagedPaintDevice& geraet) { kapsolin::A4Einrichten(geraet); },
        [&liste](QPagedPaintDevice& geraet) {
            return kapsolin::VorratslisteZeichnen(liste, geraet);
        });
    switch (ergebnis) {
    case DruckFehlgeschlagen:
        return QStringLiteral("Der Drucker nahm die Seite nicht an.");
    case DruckKeinDrucker:
        return QStringLiteral("Es ist kein Drucker eingerichtet.");
    default:
        return {};
    }
}

QString PdfDateiErfragen(QWidget* eltern, const QString& vorschlag) {
    QFileDialog dialog(eltern, QStringLiteral("Vorratsliste als PDF speichern"), vorschlag,
                       QStringLiteral("PDF-Dateien (*.pdf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.selectFile(vorschlag);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().constFirst();
}

} // namespace

QString Druckwege::PdfSpeichern(QWidget* eltern, const kapsolin::Vorratsliste& liste,
                                kapsolin::Datumswert heute, const std::string& datendatei) const {
    QString ordner = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (ordner.isEmpty()) {
        ordner = QDir::homePath();
    }
    const QString vorschlag = ordner + '/' + QString::fromStdString(kapsolin::PdfDateiname(heute));
    const QString pfad = PdfDateiWaehlen(eltern, vorschlag);
    if (pfad.isEmpty()) {
        return {};
    }
    return QString::fromStdString(
        kapsolin::VorratslisteAlsPdf(liste, pfad.toStdString(), datendatei));
}

Druckwege SystemDruckwege() {
    return {SystemDrucken, PdfDateiErfragen};
}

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
        QLibrary modul(ort);
        geladen = reinterpret_cast<DruckdialogFunktion>(modul.resolve("KapsolinDruckdialog"));
        if (geladen != nullptr) {
            return geladen;
        }
        grund = QStringLiteral("Das Druckmodul fehlt: ") + modul.errorString();
    }
    return nullptr;
}
