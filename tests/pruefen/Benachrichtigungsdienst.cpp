// A stand-in for the desktop's notification service: owns org.freedesktop.Notifications on the
// session bus, answers GetCapabilities with the capabilities named on the command line, and
// appends every Notify call as one JSON line to the file named first.
//
//     pruefen_benachrichtigungsdienst PROTOKOLL [FAEHIGKEIT...]

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QVariantMap>
#include <cstdio>

namespace {

class Dienst : public QDBusVirtualObject {
public:
    Dienst(QString protokoll, QStringList faehigkeiten)
        : m_protokoll(std::move(protokoll)), m_faehigkeiten(std::move(faehigkeiten)) {}

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& nachricht, const QDBusConnection& bus) override {
        if (nachricht.member() == "GetCapabilities") {
            return bus.send(nachricht.createReply(QVariant(m_faehigkeiten)));
        }
        if (nachricht.member() != "Notify" || nachricht.signature() != "susssasa{sv}i") {
            return false;
        }
        const QList<QVariant> a = nachricht.arguments();
        const auto hinweise = qdbus_cast<QVariantMap>(a[6]);
        const QVariant dringlichkeit = hinweise.value("urgency");
        const QJsonObject eintrag{
            {"anwendung", a[0].toString()},
            {"titel", a[3].toString()},
            {"text", a[4].toString()},
            {"dringlichkeit", dringlichkeit.toInt()},
            // The hint must be a byte; another type is ignored by real services.
            {"dringlichkeitTyp", QString::fromLatin1(dringlichkeit.metaType().name())},
            {"ablauf", a[7].toInt()},
        };
        QFile datei(m_protokoll);
        if (!datei.open(QIODevice::WriteOnly | QIODevice::Append)) {
            return false;
        }
        datei.write(QJsonDocument(eintrag).toJson(QJsonDocument::Compact) + '\n');
        datei.close();
        return bus.send(nachricht.createReply(QVariant::fromValue(++m_nummer)));
    }

private:
    QString m_protokoll;
    QStringList m_faehigkeiten;
    uint m_nummer = 0;
};

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QStringList argumente = QCoreApplication::arguments().mid(1);
    if (argumente.isEmpty()) {
        std::fputs("Aufruf: pruefen_benachrichtigungsdienst PROTOKOLL [FAEHIGKEIT...]\n", stderr);
        return 64;
    }
    Dienst dienst(argumente.takeFirst(), argumente);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerVirtualObject("/org/freedesktop/Notifications", &dienst) ||
        !bus.registerService("org.freedesktop.Notifications")) {
        std::fputs("kein Sitzungsbus oder Name vergeben\n", stderr);
        return 1;
    }
    return QCoreApplication::exec();
}
