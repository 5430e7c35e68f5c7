#include "Anwendung.h"

#include "Version.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QVariant>

void AnwendungEinrichten() {
    QCoreApplication::setApplicationName("Kapsolin");
    // Lets a Wayland desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName("invalid.kapsolin.Kapsolin");
    QCoreApplication::setApplicationVersion(kapsolin::FileVersion);
    QCoreApplication* anwendung = QCoreApplication::instance();
    anwendung->setProperty("ProductVersion", QString::fromUtf8(kapsolin::ProductVersion));
    anwendung->setProperty("Comments", QString::fromUtf8(kapsolin::Comments));
}
