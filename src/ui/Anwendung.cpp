#include "Anwendung.h"

#include "Version.h"

#include <QApplication>
#include <QFont>
#include <QGuiApplication>
#include <QVariant>

void AnwendungEinrichten() {
    QCoreApplication::setApplicationName("Kapsolin");
    // Lets a Wayland desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QString::fromUtf8(kapsolin::AnwendungsKennung));
    QCoreApplication::setApplicationVersion(kapsolin::FileVersion);
    QCoreApplication* anwendung = QCoreApplication::instance();
    anwendung->setProperty("ProductVersion", QString::fromUtf8(kapsolin::ProductVersion));
    anwendung->setProperty("Comments", QString::fromUtf8(kapsolin::Comments));

    // Every control of the window shows Arial at 16 pixels. Set here, before any window exists, it
    // costs nothing; a style sheet would build caches for every control at start-up.
    QFont schrift(QStringLiteral("Arial"));
    schrift.setPixelSize(16);
    QApplication::setFont(schrift);
}
