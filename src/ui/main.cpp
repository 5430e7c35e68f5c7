#include "TForm_Kapsolin.h"
#include "Version.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Kapsolin");
    QApplication::setApplicationVersion(kapsolin::FileVersion);
    app.setProperty("ProductVersion", kapsolin::ProductVersion);
    app.setProperty("Comments", kapsolin::Comments);

    TForm_Kapsolin Form_Kapsolin;
    Form_Kapsolin.show();
    return QApplication::exec();
}
