/*
 * Asks Qt for the program's and the configuration folder and returns them as UTF-8.
 */
#include "Datenpfad.h"

#include <QCoreApplication>
#include <QStandardPaths>

namespace kapsolin {

std::string_view PfadTrenner() {
    return "/";
}

std::string ProgrammDatenordner() {
    // Qt knows this path only once a QCoreApplication exists.
    return OrdnerAus(QCoreApplication::applicationFilePath().toStdString());
}

std::string KonfigurationsDatenordner() {
    const QString konfiguration =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return (konfiguration + "/Kapsolin/").toStdString();
}

bool ImTemporaerenOrdner(std::string_view) {
    // No folder counts as temporary here, not even /tmp.
    return false;
}

} // namespace kapsolin
