#include "Aufruf.h"
#include "Datenpfad.h"

#include <QCoreApplication>
#include <iostream>

int main(int argc, char* argv[]) {
    // The session bus connection wants an application object.
    QCoreApplication app(argc, argv);
    std::vector<std::string> argumente;
    const QStringList liste = QCoreApplication::arguments();
    for (qsizetype i = 1; i < liste.size(); ++i) {
        argumente.push_back(liste[i].toStdString());
    }
    const std::string standardPfad = kapsolin::IniPfadImOrdner(kapsolin::StandardDatenordner());
    return kapsolin::pruefen::Ausfuehren(argumente, kapsolin::JetztLokal, standardPfad, std::cout,
                                         std::cerr);
}
