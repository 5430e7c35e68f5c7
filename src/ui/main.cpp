#include "Anwendung.h"
#include "TForm_Kapsolin.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    AnwendungEinrichten();
    TForm_Kapsolin Form_Kapsolin;
    Form_Kapsolin.show();
    return QApplication::exec();
}
