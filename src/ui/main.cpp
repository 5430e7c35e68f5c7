#include "Anwendung.h"
#include "Datenpfad.h"
#include "Datensitzung.h"
#include "TForm_Kapsolin.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    AnwendungEinrichten();
    const std::string ordner = kapsolin::StandardDatenordner();
    kapsolin::Datensitzung sitzung(kapsolin::IniPfadImOrdner(ordner),
                                   kapsolin::DatenordnerAnlegen(),
                                   kapsolin::ImTemporaerenOrdner(ordner));
    TForm_Kapsolin Form_Kapsolin(kapsolin::JetztLokal, sitzung);
    // One window per data file: the one that saved last would undo the other's saves.
    if (!Form_Kapsolin.AlleinOeffnen()) {
        return 0;
    }
    Form_Kapsolin.show();
    return QApplication::exec();
}
