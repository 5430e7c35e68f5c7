#include "Aufruf.h"
#include "Datenpfad.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <algorithm>
#include <iostream>
#include <memory>

int main(int argc, char* argv[]) {
    // The session bus connection wants an application object; setting the PDF's text wants one
    // with fonts, which the offscreen platform gives without a display.
    const std::vector<std::string> roh(argv + std::min(argc, 1), argv + argc);
    std::unique_ptr<QCoreApplication> app;
    if (kapsolin::pruefen::SeiteVerlangt(roh)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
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
