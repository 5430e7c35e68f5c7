// The lock that keeps a second window off a data file: who holds it, which lock files a start may
// take over, and what is no lock at all.

#include "Dateisperre.h"

#include "Datenpfad.h"
#include "Systemfehler.h"
#include "TestHilfen.h"

#include <QCoreApplication>
#include <QLockFile>
#include <QProcess>
#include <algorithm>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <vector>
#ifndef _WIN32
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace kapsolin;
using namespace kapsolin::test;
using namespace std::chrono_literals;

namespace {

// Another program that holds the lock of a data file until it ends.
class SperreAnderswo {
public:
    explicit SperreAnderswo(const std::string& iniPfad) {
        m_prozess.start(Programm(), {QString::fromStdString(iniPfad)});
        // No time limit: under load or under Wine a start may take long; a failed start ends it.
        m_prozess.waitForReadyRead(-1);
        m_gesperrt = m_prozess.read(1) == "+";
    }
    ~SperreAnderswo() { Abbrechen(); }
    SperreAnderswo(const SperreAnderswo&) = delete;
    SperreAnderswo& operator=(const SperreAnderswo&) = delete;

    bool Gesperrt() const { return m_gesperrt; }
    // Killed, as a crash ends it: its lock file stays behind.
    void Abbrechen() {
        if (m_prozess.state() != QProcess::NotRunning) {
            m_prozess.kill();
            m_prozess.waitForFinished(-1);
        }
    }

private:
    static QString Programm() {
#ifdef _WIN32
        // Under Wine the build tree's path is no Windows path: the holder lies beside this program.
        return QString::fromStdString(ProgrammDatenordner()) + "kapsolin_sperrhalter.exe";
#else
        return QStringLiteral(KAPSOLIN_SPERRHALTER);
#endif
    }

    QProcess m_prozess;
    bool m_gesperrt = false;
};

// The lines a lock of this process writes, as a crash would leave them behind.
std::vector<std::string> VermerkDiesesProzesses(const TestOrdner& ordner) {
    const std::string pfad = ordner.Datei("Vorlage.lock");
    std::string inhalt;
    {
        QLockFile vorlage(QString::fromStdString(pfad));
        EXPECT_TRUE(vorlage.tryLock(0));
        inhalt = DateiLesen(pfad);
    }
    std::vector<std::string> zeilen;
    std::istringstream lesen(inhalt);
    for (std::string zeile; std::getline(lesen, zeile);) {
        zeilen.push_back(zeile);
    }
    EXPECT_GE(zeilen.size(), 3u);
    EXPECT_EQ(zeilen.at(0), std::to_string(QCoreApplication::applicationPid()));
    return zeilen;
}

std::string Verbunden(const std::vector<std::string>& zeilen) {
    std::string text;
    for (const std::string& zeile : zeilen) {
        text += zeile + "\n";
    }
    return text;
}

void Datieren(const std::string& pfad, std::chrono::seconds verschiebung) {
    fs::last_write_time(AusUtf8(pfad), fs::file_time_type::clock::now() + verschiebung);
}

// Which lock files a start takes over and which stop it. A lock file copied over a held one is a
// new file: nothing but its content then says that its owner lives.
TEST(Dateisperre, takesOnlyALockWhoseOwnerIsGone) {
    enum class Vermerk {
        Leer,            // what a power cut while the lock was made leaves
        DiesesProzesses, // this process's id on this machine, not held by it
        AndererRechner,  // this process's id, written on another machine
        LebenderHalter,  // copied over the lock another running program holds
        EigeneSperre,    // copied over a lock this process holds
    };
    const struct {
        const char* name;
        Vermerk vermerk;
        std::chrono::seconds alter;
        Sperrergebnis erwartet;
    } faelle[] = {
        {"an empty lock file, new", Vermerk::Leer, 0s, Sperrergebnis::BereitsGeoeffnet},
        {"an empty lock file, a minute old", Vermerk::Leer, 60s, Sperrergebnis::Gesperrt},
        {"an empty lock file dated an hour ahead", Vermerk::Leer, -1h, Sperrergebnis::Gesperrt},
        {"this process's id left by an earlier process", Vermerk::DiesesProzesses, 0s,
         Sperrergebnis::Gesperrt},
        {"this process's id written by another machine", Vermerk::AndererRechner, 1h,
         Sperrergebnis::BereitsGeoeffnet},
#ifndef _WIN32
        // On Windows a held lock file cannot be replaced.
        {"another program's held lock, copied back-dated", Vermerk::LebenderHalter, 1h,
         Sperrergebnis::BereitsGeoeffnet},
        {"this process's held lock, copied back-dated", Vermerk::EigeneSperre, 1h,
         Sperrergebnis::BereitsGeoeffnet},
#endif
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        const TestOrdner ordner;
        const std::string pfad = ordner.Datei("Kapsolin.ini");
        const std::string sperrPfad = SperrPfad(pfad);
        std::optional<SperreAnderswo> anderer;
        std::optional<Dateisperre> eigene;
        switch (fall.vermerk) {
        case Vermerk::Leer:
            DateiSchreiben(AusUtf8(sperrPfad), "");
            break;
        case Vermerk::DiesesProzesses:
            DateiSchreiben(AusUtf8(sperrPfad), Verbunden(VermerkDiesesProzesses(ordner)));
            break;
        case Vermerk::AndererRechner: {
            std::vector<std::string> zeilen = VermerkDiesesProzesses(ordner);
            zeilen.at(2) = "anderer-rechner";
            DateiSchreiben(AusUtf8(sperrPfad), Verbunden(zeilen));
            break;
        }
        case Vermerk::LebenderHalter:
            anderer.emplace(pfad);
            ASSERT_TRUE(anderer->Gesperrt());
            break;
        case Vermerk::EigeneSperre:
            eigene.emplace(pfad);
            ASSERT_EQ(eigene->Sperren(), Sperrergebnis::Gesperrt);
            break;
        }
        if (anderer || eigene) {
            const std::string kopie = ordner.Datei("Kopie.lock");
            DateiSchreiben(AusUtf8(kopie), DateiLesen(sperrPfad));
            fs::rename(AusUtf8(kopie), AusUtf8(sperrPfad));
        }
        Datieren(sperrPfad, -fall.alter);

        Dateisperre sperre(pfad);
        EXPECT_EQ(sperre.Sperren(), fall.erwartet);
        EXPECT_EQ(sperre.Gesperrt(), fall.erwartet == Sperrergebnis::Gesperrt);
    }
}

TEST(Dateisperre, oneHolderAtATimeAndAKilledOneDoesNotBlock) {
    const TestOrdner ordner;
    const std::string pfad = ordner.Datei("Kapsolin.ini");
    SperreAnderswo anderer(pfad);
    ASSERT_TRUE(anderer.Gesperrt());
    EXPECT_TRUE(fs::exists(AusUtf8(SperrPfad(pfad))));

    Dateisperre sperre(pfad);
    EXPECT_EQ(sperre.Sperren(), Sperrergebnis::BereitsGeoeffnet);
    EXPECT_FALSE(sperre.Gesperrt());

    // Killed, the other process leaves its lock file behind; it no longer counts.
    anderer.Abbrechen();
    EXPECT_TRUE(fs::exists(AusUtf8(SperrPfad(pfad))));
    EXPECT_EQ(sperre.Sperren(), Sperrergebnis::Gesperrt);
    EXPECT_TRUE(sperre.Gesperrt());

    // Within one process, too, a second lock is refused while the first is held, and so is
    // another program.
    Dateisperre zweite(pfad);
    EXPECT_EQ(zweite.Sperren(), Sperrergebnis::BereitsGeoeffnet);
    EXPECT_FALSE(SperreAnderswo(pfad).Gesperrt());
}

// Other starts, and older programs, judge a lock file with Qt's lock: one made here must say what
// Qt's own lock says for this process, or a held lock could pass for a crashed program's.
TEST(Dateisperre, saysWhatQtsOwnLockSaysForThisProcess) {
    const TestOrdner ordner;
    const std::string pfad = ordner.Datei("Kapsolin.ini");
    Dateisperre sperre(pfad);
    ASSERT_EQ(sperre.Sperren(), Sperrergebnis::Gesperrt);
    EXPECT_EQ(DateiLesen(SperrPfad(pfad)), Verbunden(VermerkDiesesProzesses(ordner)));

    QLockFile qt(QString::fromStdString(SperrPfad(pfad)));
    EXPECT_FALSE(qt.tryLock(0));
    EXPECT_EQ(qt.error(), QLockFile::LockFailedError);
    EXPECT_FALSE(qt.removeStaleLockFile());
    EXPECT_TRUE(fs::exists(AusUtf8(SperrPfad(pfad))));
}

TEST(Dateisperre, endsWithItsObject) {
    const TestOrdner ordner;
    const std::string pfad = ordner.Datei("Kapsolin.ini");
    {
        Dateisperre sperre(pfad);
        ASSERT_EQ(sperre.Sperren(), Sperrergebnis::Gesperrt);
    }
    EXPECT_TRUE(Bestand(ordner.Pfad()).empty());
    Dateisperre wieder(pfad);
    EXPECT_EQ(wieder.Sperren(), Sperrergebnis::Gesperrt);
}

// No program makes anything but a regular file under the lock's name: whatever else is there is
// named in the box, left alone, and never waited on; once it is gone the lock is taken.
TEST(Dateisperre, somethingElseUnderTheLocksNameIsNamedNotTaken) {
    const struct {
        const char* name;
        void (*anlegen)(const fs::path& sperre, const fs::path& ordner);
    } faelle[] = {
        {"a folder", [](const fs::path& sperre, const fs::path&) { fs::create_directory(sperre); }},
#ifndef _WIN32
        {"a dangling link",
         [](const fs::path& sperre, const fs::path& ordner) {
             fs::create_symlink(ordner / "weg", sperre);
         }},
        {"a link to a file",
         [](const fs::path& sperre, const fs::path& ordner) {
             DateiSchreiben(ordner / "irgendwas", "");
             fs::create_symlink(ordner / "irgendwas", sperre);
         }},
        {"a pipe", [](const fs::path& sperre, const fs::path&) { ::mkfifo(sperre.c_str(), 0600); }},
#endif
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        const TestOrdner ordner;
        const std::string pfad = ordner.Datei("Kapsolin.ini");
        const fs::path sperrPfad = AusUtf8(SperrPfad(pfad));
        fall.anlegen(sperrPfad, ordner.Pfad());
        const auto vorher = Bestand(ordner.Pfad());

        Dateisperre sperre(pfad);
        EXPECT_EQ(sperre.Sperren(), Sperrergebnis::KeinSperrvermerk);
        EXPECT_FALSE(sperre.Gesperrt());
        EXPECT_EQ(Bestand(ordner.Pfad()), vorher);

        fs::remove(sperrPfad);
        EXPECT_EQ(sperre.Sperren(), Sperrergebnis::Gesperrt);
    }
}

// Where a lock file was left behind, Qt's lock and the take-over read the guard of its removal,
// "<lock>.rmlock": anything there but a regular file is named as a non-lock in the lock's place
// is, and never opened (a pipe would keep the start waiting for ever). The wait below only turns
// such a hang into a failure; it measures nothing.
TEST(Dateisperre, somethingElseAsTheGuardOfAStaleLocksRemovalIsNamedNotOpened) {
    const struct {
        const char* name;
        void (*anlegen)(const std::string& pfad);
    } sperren[] = {
        {"an empty lock file an hour old",
         [](const std::string& pfad) {
             DateiSchreiben(AusUtf8(SperrPfad(pfad)), "");
             Datieren(SperrPfad(pfad), -1h);
         }},
        // Qt's own lock goes to the guard for a lock whose owner is gone.
        {"the lock of a killed holder",
         [](const std::string& pfad) {
             SperreAnderswo halter(pfad);
             ASSERT_TRUE(halter.Gesperrt());
             halter.Abbrechen();
         }},
    };
    const struct {
        const char* name;
        void (*anlegen)(const fs::path& wache, const fs::path& ordner);
    } wachen[] = {
        {"a folder", [](const fs::path& wache, const fs::path&) { fs::create_directory(wache); }},
#ifndef _WIN32
        {"a pipe", [](const fs::path& wache, const fs::path&) { ::mkfifo(wache.c_str(), 0600); }},
        {"a dangling link",
         [](const fs::path& wache, const fs::path& ordner) {
             fs::create_symlink(ordner / "weg", wache);
         }},
#endif
    };
    for (const auto& sperrart : sperren) {
        for (const auto& wachenart : wachen) {
            SCOPED_TRACE(sperrart.name);
            SCOPED_TRACE(wachenart.name);
            const TestOrdner ordner;
            const std::string pfad = ordner.Datei("Kapsolin.ini");
            const std::string wache = SperrPfad(pfad) + ".rmlock";
            ASSERT_NO_FATAL_FAILURE(sperrart.anlegen(pfad));
            wachenart.anlegen(AusUtf8(wache), ordner.Pfad());
            const auto vorher = Bestand(ordner.Pfad());

            Dateisperre sperre(pfad);
            auto ergebnis = std::async(std::launch::async, [&sperre] { return sperre.Sperren(); });
            if (ergebnis.wait_for(60s) == std::future_status::timeout) {
                ADD_FAILURE() << "the start waits on the guard";
#ifndef _WIN32
                // A reader and a writer that come and go let each waiting open and read return.
                do {
                    ::close(::open(wache.c_str(), O_RDONLY | O_NONBLOCK));
                    ::close(::open(wache.c_str(), O_WRONLY | O_NONBLOCK));
                } while (ergebnis.wait_for(100ms) == std::future_status::timeout);
#endif
            }
            EXPECT_EQ(ergebnis.get(), Sperrergebnis::KeinSperrvermerk);
            EXPECT_EQ(sperre.Hindernis(), wache);
            EXPECT_FALSE(sperre.Gesperrt());
            EXPECT_EQ(Bestand(ordner.Pfad()), vorher);

            fs::remove(AusUtf8(wache));
            EXPECT_EQ(sperre.Sperren(), Sperrergebnis::Gesperrt);
        }
    }
}

#ifndef _WIN32
// The lock belongs to the file a link leads to: a window on the file and one through a link to it,
// in either order, meet one lock, and it lies beside the file itself.
TEST(Dateisperre, aLinkLeadsToTheLockOfTheFileItNames) {
    const struct {
        const char* name;
        void (*anlegen)(const fs::path& link, const fs::path& ziel);
    } links[] = {
        {"an absolute link",
         [](const fs::path& link, const fs::path& ziel) { fs::create_symlink(ziel, link); }},
        {"a relative link", [](const fs::path& link,
                               const fs::path&) { fs::create_symlink("../y/Kapsolin.ini", link); }},
        {"a chain of links",
         [](const fs::path& link, const fs::path& ziel) {
             fs::create_symlink(ziel, link.parent_path() / "zwischen.ini");
             fs::create_symlink("zwischen.ini", link);
         }},
    };
    for (const auto& art : links) {
        for (const bool dateiZuerst : {true, false}) {
            for (const bool dateiDa : {true, false}) {
                SCOPED_TRACE(art.name);
                SCOPED_TRACE(dateiZuerst ? "the file's window first" : "the link's window first");
                SCOPED_TRACE(dateiDa ? "a file there" : "no file yet");
                const TestOrdner ordner;
                const fs::path ziel = ordner.Pfad() / "y" / "Kapsolin.ini";
                const fs::path link = ordner.Pfad() / "x" / "Kapsolin.ini";
                fs::create_directory(ordner.Pfad() / "x");
                fs::create_directory(ordner.Pfad() / "y");
                if (dateiDa) {
                    DateiSchreiben(ziel, "LetztesDatum=01.02.2026\r\n");
                }
                art.anlegen(link, ziel);
                const std::string erster = Utf8(dateiZuerst ? ziel : link);
                const std::string zweiter = Utf8(dateiZuerst ? link : ziel);
                {
                    SperreAnderswo halter(erster);
                    ASSERT_TRUE(halter.Gesperrt());
                    Dateisperre sperre(zweiter);
                    EXPECT_EQ(sperre.Sperren(), Sperrergebnis::BereitsGeoeffnet);
                    EXPECT_TRUE(fs::exists(fs::symlink_status(ziel.string() + ".lock")));
                    EXPECT_FALSE(fs::exists(fs::symlink_status(link.string() + ".lock")));
                }
                // Within one process too.
                Dateisperre eigene(erster);
                ASSERT_EQ(eigene.Sperren(), Sperrergebnis::Gesperrt);
                Dateisperre zweite(zweiter);
                EXPECT_EQ(zweite.Sperren(), Sperrergebnis::BereitsGeoeffnet);
            }
        }
    }
}
#endif

// The installed program keeps its file in a folder of the user's configuration that may not
// exist yet: asked to, the lock makes it, so a second start on first use finds the lock.
TEST(Dateisperre, aMissingFolderIsMadeForItsOwnerWhenAsked) {
    const TestOrdner ordner;
    const fs::path konfiguration = ordner.Pfad() / "konfiguration";
    const std::string pfad = Utf8(konfiguration / "Kapsolin" / "Kapsolin.ini");
    Dateisperre ohneAnlegen(pfad);
    EXPECT_EQ(ohneAnlegen.Sperren(), Sperrergebnis::OrdnerFehlt);
    EXPECT_FALSE(fs::exists(konfiguration));

    Dateisperre sperre(pfad, true);
    EXPECT_EQ(sperre.Sperren(), Sperrergebnis::Gesperrt);
#ifndef _WIN32
    for (const fs::path& angelegt : {konfiguration, konfiguration / "Kapsolin"}) {
        SCOPED_TRACE(angelegt);
        EXPECT_EQ(fs::status(angelegt).permissions(), fs::perms::owner_all);
    }
#endif
    EXPECT_FALSE(SperreAnderswo(pfad).Gesperrt());
    Dateisperre zweite(pfad, true);
    EXPECT_EQ(zweite.Sperren(), Sperrergebnis::BereitsGeoeffnet);
}

#ifndef _WIN32
TEST(Dateisperre, aMissingOrReadOnlyFolderIsNoLockAndNoObstacle) {
    const TestOrdner ordner;
    Dateisperre ohneOrdner(ordner.Datei("Kapsolin/Kapsolin.ini"));
    EXPECT_EQ(ohneOrdner.Sperren(), Sperrergebnis::OrdnerFehlt);

    const AlsGewoehnlicherBenutzer gast(ordner.Pfad());
    fs::permissions(ordner.Pfad(), fs::perms::owner_read | fs::perms::owner_exec);
    Dateisperre nurLesbar(ordner.Datei("Kapsolin.ini"));
    EXPECT_EQ(nurLesbar.Sperren(), Sperrergebnis::NichtMoeglich);
    Dateisperre nichtAnzulegen(ordner.Datei("Kapsolin/Kapsolin.ini"), true);
    EXPECT_EQ(nichtAnzulegen.Sperren(), Sperrergebnis::NichtMoeglich);
    fs::permissions(ordner.Pfad(), fs::perms::owner_all);
    EXPECT_TRUE(Bestand(ordner.Pfad()).empty());
}

// A power cut while a lock was made leaves an empty lock file; after it several programs may
// start at once, each finding it left behind. Exactly one of them holds the lock, as when they
// start together with no lock file there. The race is narrow: it is run many times, by programs
// that each take the lock when told to and release it again when told to.
TEST(Dateisperre, ofProgramsStartingTogetherOneHoldsTheLock) {
    constexpr int Bewerber = 4;
    constexpr int Versuche = 1000;
    // Bounds the run on a slow machine; fewer trials only make a fault less likely to show.
    const auto schluss = std::chrono::steady_clock::now() + 15s;
    const TestOrdner ordner;
    const std::string pfad = ordner.Datei("Kapsolin.ini");
    const std::string sperrPfad = SperrPfad(pfad);

    int antwort[2];
    ASSERT_EQ(::pipe(antwort), 0);
    int befehl[Bewerber][2];
    pid_t kinder[Bewerber];
    for (int i = 0; i < Bewerber; ++i) {
        ASSERT_EQ(::pipe(befehl[i]), 0);
        kinder[i] = ::fork();
        if (kinder[i] == 0) {
            // Only the test may hold a way to write its commands, so that closing them ends it.
            for (int j = 0; j <= i; ++j) {
                ::close(befehl[j][1]);
            }
            char los = 0;
            while (::read(befehl[i][0], &los, 1) == 1) {
                {
                    Dateisperre sperre(pfad);
                    const char ergebnis = sperre.Sperren() == Sperrergebnis::Gesperrt ? '+' : '-';
                    (void)!::write(antwort[1], &ergebnis, 1);
                    (void)!::read(befehl[i][0], &los, 1);
                }
                (void)!::write(antwort[1], ".", 1);
            }
            ::_exit(0);
        }
        ::close(befehl[i][0]);
    }
    ::close(antwort[1]);
    const auto allenSagen = [&] {
        for (const auto& kind : befehl) {
            (void)!::write(kind[1], "x", 1);
        }
    };
    const auto antwortenLesen = [&] {
        std::string antworten;
        for (int i = 0; i < Bewerber; ++i) {
            char zeichen = 0;
            antworten += ::read(antwort[0], &zeichen, 1) == 1 ? zeichen : '?';
        }
        return antworten;
    };

    int versuch = 0;
    int halter = 1;
    for (; versuch < Versuche && halter == 1 && std::chrono::steady_clock::now() < schluss;
         ++versuch) {
        // Every other trial starts with no lock file at all, as on a first start.
        fs::remove(sperrPfad);
        if (versuch % 2 == 0) {
            DateiSchreiben(AusUtf8(sperrPfad), "");
            Datieren(sperrPfad, -60s);
        }
        allenSagen(); // take the lock
        const std::string ergebnisse = antwortenLesen();
        halter = static_cast<int>(std::count(ergebnisse.begin(), ergebnisse.end(), '+'));
        allenSagen(); // release it
        EXPECT_EQ(antwortenLesen(), std::string(Bewerber, '.'));
    }
    for (int i = 0; i < Bewerber; ++i) {
        ::close(befehl[i][1]);
        ::waitpid(kinder[i], nullptr, 0);
    }
    ::close(antwort[0]);
    EXPECT_EQ(halter, 1) << "in trial " << versuch;
    RecordProperty("trials", versuch);
}
#endif

} // namespace
