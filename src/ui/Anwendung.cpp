#include "Anwendung.h"

#include "Version.h"

#include <QCoreApplication>
#include <QVariant>

void AnwendungEinrichten() {
    QCoreApplication::setApplicationName("Kapsolin");
    QCoreApplication::setApplicationVersion(kapsolin::FileVersion);
    QCoreApplication* anwendung = QCoreApplication::instance();
    anwendung->setProperty("ProductVersion", QString::fromUtf8(kapsolin::ProductVersion));
    anwendung->setProperty("Comments", QString::fromUtf8(kapsolin::Comments));
}
