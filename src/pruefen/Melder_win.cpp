#include "Melder.h"

#include <QApplication>
#include <QStringList>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTimer>

namespace kapsolin::pruefen {

namespace {

// Windows shows the message for a few seconds and keeps it in its notification centre only while
// the icon lives; a click on it ends the wait early.
constexpr int AnzeigedauerMs = 15000;

} // namespace

std::unique_ptr<QCoreApplication> AnwendungFuerBenachrichtigung(int& argc, char** argv) {
    return std::make_unique<QApplication>(argc, argv);
}

void BenachrichtigungSenden(const Benachrichtigung& nachricht) {
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        return;
    }
    QSystemTrayIcon symbol(QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning));
    symbol.setToolTip(QStringLiteral("Kapsolin"));
    symbol.show();
    QStringList zeilen;
    for (const std::string& zeile : nachricht.Zeilen) {
        zeilen << QString::fromStdString(zeile);
    }
    const auto art =
        nachricht.Dringlichkeit >= 2 ? QSystemTrayIcon::Critical : QSystemTrayIcon::Warning;
    symbol.showMessage(QString::fromStdString(nachricht.Titel), zeilen.join('\n'), art,
                       AnzeigedauerMs);
    QTimer::singleShot(AnzeigedauerMs, qApp, &QCoreApplication::quit);
    QObject::connect(&symbol, &QSystemTrayIcon::messageClicked, qApp, &QCoreApplication::quit);
    QApplication::exec();
}

} // namespace kapsolin::pruefen
