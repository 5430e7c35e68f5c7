#include "Aufruf.h"
#include "Datenpfad.h"
#include "Melder.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <algorithm>
#include <iostream>
#include <memory>

#ifdef _WIN32
#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

namespace {

// Qt's own warnings ("QStandardPaths: XDG_RUNTIME_DIR not set", font notes) are English and say
// nothing a user of the report can act on; the program says in German what failed.
void QtMeldungVerwerfen(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

int main(int argc, char* argv[]) {
#ifdef _WIN32
    // The report is UTF-8; the console shows it as such only in this code page.
    SetConsoleOutputCP(CP_UTF8);
#endif
    qInstallMessageHandler(QtMeldungVerwerfen);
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
#else
        // With --pdf, standard output carries nothing but a PDF: no line ends may be changed.
        _setmode(_fileno(stdout), _O_BINARY);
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
