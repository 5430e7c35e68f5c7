#include "Melder.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace kapsolin::pruefen {

namespace {

const QString Dienst = QStringLiteral("org.freedesktop.Notifications");
const QString Objekt = QStringLiteral("/org/freedesktop/Notifications");
// The name the installed menu entry and icon share.
const QString Anwendungskennung = QStringLiteral(KAPSOLIN_APP_ID);
// A service that hangs must not hold up the login for the default 25 seconds.
constexpr int WartezeitMs = 5000;

QDBusMessage Aufruf(const QString& methode) {
    return QDBusMessage::createMethodCall(Dienst, Objekt, Dienst, methode);
}

// The markup of notification bodies knows the entities of these three only.
QString MarkupSicher(QString text) {
    return text.replace('&', QStringLiteral("&amp;"))
        .replace('<', QStringLiteral("&lt;"))
        .replace('>', QStringLiteral("&gt;"));
}

} // namespace

std::unique_ptr<QCoreApplication> AnwendungFuerBenachrichtigung(int& argc, char** argv) {
    return std::make_unique<QCoreApplication>(argc, argv);
}

void BenachrichtigungSenden(const Benachrichtigung& nachricht) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return;
    }
    const QDBusMessage faehigkeiten =
        bus.call(Aufruf("GetCapabilities"), QDBus::Block, WartezeitMs);
    if (faehigkeiten.type() != QDBusMessage::ReplyMessage) {
        return;
    }
    // A service that reads markup in the body would take "&" or "<" in a name for the start of a
    // tag; one that does not shows the text as it is, so it must get it unescaped.
    const bool markup =
        faehigkeiten.arguments().value(0).toStringList().contains(QStringLiteral("body-markup"));
    QStringList zeilen;
    for (const std::string& zeile : nachricht.Zeilen) {
        const QString text = QString::fromStdString(zeile);
        zeilen << (markup ? MarkupSicher(text) : text);
    }

    QVariantMap hinweise;
    hinweise.insert(QStringLiteral("urgency"), QVariant::fromValue(nachricht.Dringlichkeit));
    hinweise.insert(QStringLiteral("desktop-entry"), Anwendungskennung);
    QDBusMessage melden = Aufruf(QStringLiteral("Notify"));
    melden << QStringLiteral("Kapsolin") << 0u << Anwendungskennung
           << QString::fromStdString(nachricht.Titel) << zeilen.join('\n') << QStringList()
           << hinweise << -1;
    bus.call(melden, QDBus::Block, WartezeitMs);
}

} // namespace kapsolin::pruefen
