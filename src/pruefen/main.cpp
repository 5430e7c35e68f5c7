#include "Aufruf.h"
#include "Datenpfad.h"
#include "Melder.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <algorithm>
#include <iostream>
#include <memory>

#ifdef _WIN32
#include <windows.h>
#endif

int main(int argc, char* argv[]) {
#ifdef _WIN32
    // The report is UTF-8; the console shows it as such only in this code page.
    SetConsoleOutputCP(CP_UTF8);
#endif
    // The session bus connection wants an application object; setting the PDF's text wants one
    // with fonts, which the offscreen platform gives without a display (Windows has no such
    // platform, and needs none: its own works in any session).
    using kapsolin::pruefen::Anwendungsbedarf;
    const std::vector<std::string> roh(argv + std::min(argc, 1), argv + argc);
    std::unique_ptr<QCoreApplication> app;
    switch (kapsolin::pruefen::AnwendungsbedarfFuer(roh)) {
    case Anwendungsbedarf::Seite:
#ifndef _WIN32
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
        app = std::make_unique<QGuiApplication>(argc, argv);
        break;
    case Anwendungsbedarf::Benachrichtigung:
        app = kapsolin::pruefen::AnwendungFuerBenachrichtigung(argc, argv);
        break;
    case Anwendungsbedarf::Kern:
        app = std::make_unique<QCoreApplication>(argc, argv);
        break;
    }
    std::vector<std::string> argumente;
    const QStringList liste = QCoreApplication::arguments();
    for (qsizetype i = 1; i < liste.size(); ++i) {
        argumente.push_back(liste[i].toStdString());
    }
    const std::string standardPfad = kapsolin::IniPfadImOrdner(kapsolin::StandardDatenordner());
    return kapsolin::pruefen::Ausfuehren(argumente, kapsolin::JetztLokal, standardPfad, std::cout,
                                         std::cerr);
}
