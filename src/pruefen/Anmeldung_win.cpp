#include "Aufruf.h"
#include "Datenpfad.h"
#include "Melder.h"

#include <QCoreApplication>
#include <memory>
#include <sstream>

// Started at every login (the installer's Run entry): the companion's notification in a program
// of the GUI subsystem, for which Windows opens no console window. It takes no options; what the
// check would print has nobody to read it, so it goes nowhere.
int main(int argc, char* argv[]) {
    const std::unique_ptr<QCoreApplication> app =
        kapsolin::pruefen::AnwendungFuerBenachrichtigung(argc, argv);
    std::ostringstream verworfen;
    const std::string standardPfad = kapsolin::IniPfadImOrdner(kapsolin::StandardDatenordner());
    return kapsolin::pruefen::Ausfuehren({"--benachrichtigen"}, kapsolin::JetztLokal, standardPfad,
                                         verworfen, verworfen);
}
