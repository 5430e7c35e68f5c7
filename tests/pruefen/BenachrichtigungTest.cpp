// Runs on a private session bus (dbus-run-session, see CMakeLists.txt) with a stand-in
// notification service that records what it is sent.

#include "Aufruf.h"
#include "Datenfaelle.h"
#include "TestHilfen.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>
#include <sstream>

using namespace kapsolin::test;

namespace {

const QString Dienstname = "org.freedesktop.Notifications";

// Returns at once if the condition already holds, otherwise tries it again about every 10 ms and
// gives up with false after 10 seconds. Pending Qt events are handled between the tries.
bool Warten(const std::function<bool()>& bedingung) {
    QElapsedTimer uhr;
    uhr.start();
    while (!bedingung()) {
        if (uhr.elapsed() > 10'000) {
            return false;
        }
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    return true;
}

// Asks the bus itself, so it tells whether the name has an owner, whoever that is.
bool DienstDa() {
    return QDBusConnection::sessionBus().interface()->isServiceRegistered(Dienstname);
}

struct Gesendet {
    std::string anwendung, titel, text, dringlichkeitTyp;
    int dringlichkeit, ablauf;
};

class Benachrichtigen : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "run under dbus-run-session";
        ASSERT_FALSE(DienstDa());
    }

    // GoogleTest calls this even after a failed ASSERT in the test, so the next SetUp finds the
    // name free again.
    void TearDown() override { DienstBeenden(); }

    // A started process does not own its bus name yet, so this also waits for the name; a
    // notification sent earlier could find no service. The log path is the first argument, the
    // capabilities follow it.
    void DienstStarten(const QStringList& faehigkeiten = {}) {
        m_dienst.setProcessChannelMode(QProcess::ForwardedChannels);
        m_dienst.start(DIENST_PROGRAMM, QStringList{m_protokoll} + faehigkeiten);
        ASSERT_TRUE(m_dienst.waitForStarted());
        ASSERT_TRUE(Warten(DienstDa));
    }

    // Waits for the process to end and then for the bus to give up the name. Otherwise the next
    // DienstStarten could take the old owner for the new one. Does nothing if no process runs, so
    // a test may stop the service itself before TearDown does.
    void DienstBeenden() {
        if (m_dienst.state() == QProcess::NotRunning) {
            return;
        }
        m_dienst.terminate();
        ASSERT_TRUE(m_dienst.waitForFinished());
        ASSERT_TRUE(Warten([] { return !DienstDa(); }));
    }

    // Reads the whole log anew on each call, one JSON object per line. A log that cannot be opened
    // counts as nothing sent. A missing urgency becomes -1, as 0 would be a valid level.
    std::vector<Gesendet> Protokoll() const {
        std::vector<Gesendet> gesendet;
        QFile datei(m_protokoll);
        if (!datei.open(QIODevice::ReadOnly)) {
            return gesendet;
        }
        while (!datei.atEnd()) {
            const QJsonObject e = QJsonDocument::fromJson(datei.readLine()).object();
            gesendet.push_back(
                {e["anwendung"].toString().toStdString(), e["titel"].toString().toStdString(),
                 e["text"].toString().toStdString(), e["dringlichkeitTyp"].toString().toStdString(),
                 e["dringlichkeit"].toInt(-1), e["ablauf"].toInt()});
        }
        return gesendet;
    }

    std::string DateiAnlegen(const std::string& inhalt) {
        DateiSchreiben(m_ordner.Pfad() / "Kapsolin.ini", inhalt);
        return m_ordner.Datei("Kapsolin.ini");
    }

    // The companion in this process, with "today" fixed; it must print nothing.
    int Melden(const std::string& pfad) {
        std::ostringstream aus, fehler;
        const int status = kapsolin::pruefen::Ausfuehren(
            {"--benachrichtigen", "--datei", pfad}, [] { return PruefHeute; }, "", aus, fehler);
        EXPECT_EQ(aus.str(), "");
        EXPECT_EQ(fehler.str(), "");
        return status;
    }

    // Has to stand before m_protokoll, whose initial value is a path in this folder. Members are
    // destroyed in reverse order, so the process goes before the folder it writes to.
    TestOrdner m_ordner;
    QString m_protokoll = QString::fromStdString(m_ordner.Datei("protokoll.jsonl"));
    QProcess m_dienst;
};

} // namespace

// Red rows come first, and within a colour the order of the file holds: in "typical day" Ramipril
// is the first row but yellow, so it follows Vitamin D3 and Alt. The green Magnesium is left out.
TEST_F(Benachrichtigen, redAndYellowRowsGiveOneNotification_redFirst_urgentWhenAnyIsRed) {
    const struct {
        const char* datei;
        int status;
        int dringlichkeit; // 0: nothing is sent
        std::string text;
    } faelle[] = {
        {"typical day", 2, 2,
         "Vitamin D3: noch 7 Tage, bis 17.03.2026\n"
         "Alt: 0 Tage, aufgebraucht am 10.03.2026\n"
         "Ramipril: noch 15 Tage, bis 25.03.2026"},
        {"umlauts and limits", 1, 1,
         "Süßholz: noch 30 Tage, bis 09.04.2026\n"
         "Öl: noch 9 Tage, bis 19.03.2026\n"
         "Grenze: noch 8 Tage, bis 18.03.2026"},
        {"all green", 0, 0, ""},
        {"stock used up", 2, 2,
         "Leer: -8 Tage, aufgebraucht am 02.03.2026\n"
         "Morgen: noch 1 Tag, bis 11.03.2026"},
        {"saving date is no date", 1, 1, "Ramipril: noch 20 Tage, bis 30.03.2026"},
        {"saving date in the future", 0, 0, ""},
        {"name in Windows-1252", 2, 2, "Süßholz: noch 5 Tage, bis 15.03.2026"},
        {"a stock beyond the calendar", 2, 2, "Wenig: noch 3 Tage, bis 13.03.2026"},
        {"no rows", 0, 0, ""},
        {"empty file", 0, 0, ""},
    };
    ASSERT_EQ(std::size(faelle), std::size(Datenfaelle));
    DienstStarten();
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.datei);
        const Datenfall* datei = nullptr;
        for (const Datenfall& d : Datenfaelle) {
            datei = d.name == std::string_view(fall.datei) ? &d : datei;
        }
        ASSERT_NE(datei, nullptr);
        const std::string pfad = DateiAnlegen(datei->inhalt);
        // One service runs for all cases and its log keeps growing, so each case counts from here.
        const std::size_t vorher = Protokoll().size();

        EXPECT_EQ(Melden(pfad), fall.status);
        EXPECT_EQ(DateiLesen(pfad), datei->inhalt);
        const std::vector<Gesendet> gesendet = Protokoll();
        if (fall.dringlichkeit == 0) {
            EXPECT_EQ(gesendet.size(), vorher);
            continue;
        }
        ASSERT_EQ(gesendet.size(), vorher + 1);
        const Gesendet& neu = gesendet.back();
        EXPECT_EQ(neu.anwendung, "Kapsolin");
        EXPECT_EQ(neu.titel, "Kapsolin: Vorrat geht zur Neige");
        EXPECT_EQ(neu.text, fall.text);
        EXPECT_EQ(neu.dringlichkeit, fall.dringlichkeit);
        EXPECT_EQ(neu.dringlichkeitTyp, "uchar");
        // -1 leaves it to the service how long the notification is shown.
        EXPECT_EQ(neu.ablauf, -1);
    }
}

TEST_F(Benachrichtigen, namesAreEscapedOnlyForAServiceThatReadsMarkup) {
    const std::string pfad =
        DateiAnlegen(Datei({"LetztesDatum=10.03.2026", "Medikament1=Calcium & D3 <forte>",
                            "Einnahme1=1 tgl.", "Vorrat1=3"}));
    const struct {
        QStringList faehigkeiten;
        std::string text;
    } faelle[] = {
        {{"body", "body-markup"}, "Calcium &amp; D3 &lt;forte&gt;: noch 3 Tage, bis 13.03.2026"},
        {{"body"}, "Calcium & D3 <forte>: noch 3 Tage, bis 13.03.2026"},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.faehigkeiten.join(' ').toStdString());
        // Starts each case with an empty log, so that exactly one entry can be expected. The
        // service is also started anew, as its capabilities are given at the start.
        QFile::remove(m_protokoll);
        DienstStarten(fall.faehigkeiten);
        EXPECT_EQ(Melden(pfad), 2);
        const std::vector<Gesendet> gesendet = Protokoll();
        ASSERT_EQ(gesendet.size(), 1u);
        EXPECT_EQ(gesendet[0].text, fall.text);
        DienstBeenden();
    }
}

TEST_F(Benachrichtigen, noDataFileEndsQuietlyWithStatus3AndSendsNothing) {
    // The service runs although nothing should arrive: without it the log would be empty in any
    // case.
    DienstStarten();
    EXPECT_EQ(Melden(m_ordner.Datei("Kapsolin.ini")), 3);
    EXPECT_TRUE(Protokoll().empty());
}

// No DienstStarten here, so there is nobody to send to. Melden still checks that nothing is
// printed.
TEST_F(Benachrichtigen, noServiceEndsQuietlyWithTheStatusOfTheLights) {
    EXPECT_EQ(Melden(DateiAnlegen(Datenfaelle[0].inhalt)), 2);
}

// The built program: its own clock, so the file holds a row that is red on any day.
TEST_F(Benachrichtigen, withoutSessionBusTheProgramEndsQuietly) {
    const std::string pfad = DateiAnlegen(
        Datei({"LetztesDatum=01.01.2026", "Medikament1=Leer", "Einnahme1=1 tgl.", "Vorrat1=0"}));
    // Runs in both cases. The first shows that the log fills when the bus can be reached, so the
    // empty log of the second comes from the missing bus.
    DienstStarten();
    // An empty folder to serve as the runtime folder, so no bus socket can be found in it.
    TestOrdner laufzeit;
    const struct {
        const char* fall;
        bool mitBus;
    } faelle[] = {{"with the bus it sends", true}, {"without a bus", false}};
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.fall);
        QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
        if (!fall.mitBus) {
            // Nor may the bus library find one through the runtime folder or X11 autolaunch.
            umgebung.remove("DBUS_SESSION_BUS_ADDRESS");
            umgebung.remove("DISPLAY");
            umgebung.remove("WAYLAND_DISPLAY");
            umgebung.insert("XDG_RUNTIME_DIR", QString::fromStdString(Utf8(laufzeit.Pfad())));
        }
        QFile::remove(m_protokoll);
        QProcess programm;
        programm.setProcessEnvironment(umgebung);
        programm.start(PRUEFEN_PROGRAMM,
                       {"--benachrichtigen", "--datei", QString::fromStdString(pfad)});
        ASSERT_TRUE(programm.waitForFinished(30'000));
        EXPECT_EQ(programm.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(programm.exitCode(), 2);
        EXPECT_EQ(programm.readAllStandardOutput().toStdString(), "");
        EXPECT_EQ(programm.readAllStandardError().toStdString(), "");
        EXPECT_EQ(Protokoll().size(), fall.mitBus ? 1u : 0u);
    }
}

int main(int argc, char* argv[]) {
    // Takes GoogleTest's own options out of argv before Qt gets to see it. The application object
    // has to exist before the tests run, since Warten handles events through it.
    testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
