// Bad data files and failing system calls: what reading and saving make of them.

#include "Datendatei.h"
#include "Systemfehler.h"
#include "TestHilfen.h"

#include <cerrno>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kapsolin;
using namespace kapsolin::test;

namespace {

const std::string Alt = "LetztesDatum=01.02.2026\r\nMedikament1=Alt\r\nEinnahme1=1 tgl.\r\n"
                        "Vorrat1=42\r\n";

GespeicherteWerte Neu() {
    GespeicherteWerte werte;
    werte.Zeilen[1] = {"Neu", "2 tgl.", "7"};
    return werte;
}

TEST(DatenLadenFehler, onlyAMissingFileIsNoDataYet) {
    const struct {
        const char* name;
        std::function<void(const fs::path&)> anlegen; // makes Kapsolin.ini at the path
        DateiStatus status;
        std::string grund;
    } faelle[] = {
        {"missing", [](const fs::path&) {}, DateiStatus::NichtVorhanden,
         "Datei oder Ordner nicht vorhanden"},
        {"dangling link", [](const fs::path& p) { fs::create_symlink("weg.ini", p); },
         DateiStatus::NichtVorhanden, "Datei oder Ordner nicht vorhanden"},
        {"mode 000",
         [](const fs::path& p) {
             DateiSchreiben(p, Alt);
             fs::permissions(p, fs::perms::none);
         },
         DateiStatus::Fehler, "Keine Berechtigung"},
        {"mode 0200 (write only)",
         [](const fs::path& p) {
             DateiSchreiben(p, Alt);
             fs::permissions(p, fs::perms::owner_write);
         },
         DateiStatus::Fehler, "Keine Berechtigung"},
        {"folder", [](const fs::path& p) { fs::create_directory(p); }, DateiStatus::Fehler,
         "Kapsolin.ini ist ein Ordner"},
        {"named pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         DateiStatus::Fehler, "Kapsolin.ini ist keine normale Datei"},
        {"link to a device that never ends",
         [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, DateiStatus::Fehler,
         "Kapsolin.ini ist keine normale Datei"},
        {"link loop", [](const fs::path& p) { fs::create_symlink("Kapsolin.ini", p); },
         DateiStatus::Fehler, "Zu viele Verkn\xC3\xBCpfungen"},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        const TestOrdner ordner;
        const AlsGewoehnlicherBenutzer gast(ordner.Pfad());
        const fs::path pfad = ordner.Pfad() / "Kapsolin.ini";
        fall.anlegen(pfad);

        GespeicherteWerte werte = Vorbelegt();
        const DateiErgebnis ergebnis = DatenLaden(Utf8(pfad), werte);

        EXPECT_EQ(ergebnis.Status, fall.status);
        EXPECT_EQ(ergebnis.Grund, fall.grund);
        EXPECT_EQ(werte, Vorbelegt());
    }
}

TEST(DatenLadenFehler, readFailureMidFileKeepsOnlyTheLinesReadWhole) {
    const TestOrdner ordner;
    const std::string pfad = ordner.Datei("Kapsolin.ini");
    DateiSchreiben(pfad, "Vorrat1=5\r\nVorrat2=66\r\n");
    const AufrufeErsetzt lesefehler(LesenBricht(20, EIO));

    GespeicherteWerte werte = Vorbelegt();
    const DateiErgebnis ergebnis = DatenLaden(pfad, werte);

    EXPECT_EQ(ergebnis.Status, DateiStatus::Fehler);
    EXPECT_EQ(ergebnis.Grund, "Ein-/Ausgabefehler");
    GespeicherteWerte erwartet = Vorbelegt();
    erwartet.Zeilen[0].Vorrat = "5";
    EXPECT_EQ(werte, erwartet);
}

// A save that fails before its rename leaves the folder as it was; one that succeeds leaves just
// the new file.
class DatenSpeichernFault : public testing::Test {
protected:
    void SetUp() override { DateiSchreiben(pfad, Alt); }

    TestOrdner ordner;
    std::string pfad = ordner.Datei("Kapsolin.ini");
};

TEST_F(DatenSpeichernFault, failingStepsLeaveTheOldFileAndNoStrayFile) {
    const struct {
        const char* name;
        Systemaufrufe aufrufe;
        std::string grund;
    } faelle[] = {
        {"disk full", SchreibenBricht(30, ENOSPC),
         "Schreibfehler: Kein Platz mehr auf dem Datentr\xC3\xA4ger"},
        {"quota exceeded", SchreibenBricht(0, EDQUOT),
         "Schreibfehler: Speicherkontingent \xC3\xBC"
         "berschritten"},
        {"flush of the file fails", FlushBricht(1, EIO),
         "Die Datei kann nicht auf den Datentr\xC3\xA4ger geschrieben werden: "
         "Ein-/Ausgabefehler"},
        {"rename fails", UmbenennenBricht(EROFS),
         "Die Datei kann nicht ersetzt werden: Das Dateisystem ist schreibgesch\xC3\xBCtzt"},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        const auto vorher = Bestand(ordner.Pfad());
        DateiErgebnis ergebnis;
        {
            const AufrufeErsetzt fehler(fall.aufrufe);
            ergebnis = DatenSpeichern(pfad, Neu(), "03.02.2026");
        }
        EXPECT_EQ(ergebnis.Status, DateiStatus::Fehler);
        EXPECT_EQ(ergebnis.Grund, fall.grund);
        EXPECT_EQ(Bestand(ordner.Pfad()), vorher);
    }
}

TEST_F(DatenSpeichernFault, failingFlushOfTheFolderIsAFailedSave) {
    DateiErgebnis ergebnis;
    {
        const AufrufeErsetzt fehler(FlushBricht(2, EIO));
        ergebnis = DatenSpeichern(pfad, Neu(), "03.02.2026");
    }
    EXPECT_EQ(ergebnis.Status, DateiStatus::Fehler);
    EXPECT_EQ(ergebnis.Grund, "Der Ordner kann nicht auf den Datentr\xC3\xA4ger geschrieben "
                              "werden: Ein-/Ausgabefehler");
    // The rename has happened: the new content is there, but not known to be on the disk.
    EXPECT_THAT(Bestand(ordner.Pfad()), testing::ElementsAre(testing::Key("Kapsolin.ini")));
}

// Every place where a full disk can cut the write short.
TEST_F(DatenSpeichernFault, writeCutOffAfterAnyNumberOfBytesKeepsTheOldFile) {
    const std::size_t laenge = Dateiinhalt(Neu(), "03.02.2026").size();
    const auto vorher = Bestand(ordner.Pfad());
    for (std::size_t bytes = 0; bytes <= laenge; ++bytes) {
        SCOPED_TRACE(bytes);
        DateiErgebnis ergebnis;
        {
            const AufrufeErsetzt voll(SchreibenBricht(bytes, ENOSPC));
            ergebnis = DatenSpeichern(pfad, Neu(), "03.02.2026");
        }
        if (bytes < laenge) {
            EXPECT_EQ(ergebnis.Status, DateiStatus::Fehler);
            EXPECT_EQ(Bestand(ordner.Pfad()), vorher);
        } else {
            EXPECT_TRUE(ergebnis.Erledigt()) << ergebnis.Grund;
            EXPECT_EQ(DateiLesen(pfad), Dateiinhalt(Neu(), "03.02.2026"));
        }
    }
}

TEST_F(DatenSpeichernFault, newFileIsPrivateAndAnExistingOneKeepsItsMode) {
    fs::permissions(pfad, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::others_read);
    ASSERT_TRUE(DatenSpeichern(pfad, Neu(), "03.02.2026").Erledigt());
    EXPECT_EQ(fs::status(pfad).permissions(), fs::perms::owner_read | fs::perms::owner_write |
                                                  fs::perms::group_read | fs::perms::others_read);

    const std::string neuerPfad = ordner.Datei("neu/Kapsolin.ini");
    fs::create_directory(ordner.Pfad() / "neu");
    ::umask(022);
    ASSERT_TRUE(DatenSpeichern(neuerPfad, Neu(), "03.02.2026").Erledigt());
    EXPECT_EQ(fs::status(neuerPfad).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(DatenSpeichernFault, missingFolderIsCreatedForItsOwnerOnlyWhenAsked) {
    const fs::path ordnerNeu = ordner.Pfad() / "konfiguration" / "Kapsolin";
    const std::string ziel = Utf8(ordnerNeu / "Kapsolin.ini");
    EXPECT_EQ(DatenSpeichern(ziel, Neu(), "03.02.2026").Status, DateiStatus::Fehler);
    EXPECT_FALSE(fs::exists(ordnerNeu));

    ASSERT_TRUE(DatenSpeichern(ziel, Neu(), "03.02.2026", true).Erledigt());
    EXPECT_EQ(DateiLesen(ziel), Dateiinhalt(Neu(), "03.02.2026"));
    EXPECT_EQ(fs::status(ordnerNeu).permissions(), fs::perms::owner_all);
}

TEST_F(DatenSpeichernFault, linkIsFollowedAndStaysALink) {
    fs::create_directory(ordner.Pfad() / "echt");
    const fs::path echt = ordner.Pfad() / "echt" / "Kapsolin.ini";
    fs::rename(pfad, echt);
    fs::create_symlink("echt/Kapsolin.ini", pfad);

    ASSERT_TRUE(DatenSpeichern(pfad, Neu(), "03.02.2026").Erledigt());
    EXPECT_TRUE(fs::is_symlink(pfad));
    EXPECT_EQ(DateiLesen(echt), Dateiinhalt(Neu(), "03.02.2026"));
    EXPECT_THAT(Bestand(ordner.Pfad()),
                testing::ElementsAre(testing::Key("Kapsolin.ini"), testing::Key("echt"),
                                     testing::Key("echt/Kapsolin.ini")));
}

TEST_F(DatenSpeichernFault, writableFileInAFolderThatCannotBeWrittenIsWrittenInPlace) {
    fs::permissions(pfad, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_EQ(::chown(pfad.c_str(), ::getuid() == 0 ? 65534 : ::getuid(), -1), 0);
    const AlsGewoehnlicherBenutzer gast(ordner.Pfad());
    fs::permissions(ordner.Pfad(), fs::perms::owner_read | fs::perms::owner_exec);

    const DateiErgebnis ergebnis = DatenSpeichern(pfad, Neu(), "03.02.2026");
    const DateiErgebnis volleDisk = [&] {
        const AufrufeErsetzt voll(SchreibenBricht(10, ENOSPC));
        return DatenSpeichern(pfad, GespeicherteWerte{}, "04.02.2026");
    }();
    fs::permissions(ordner.Pfad(), fs::perms::owner_all);

    EXPECT_TRUE(ergebnis.Erledigt()) << ergebnis.Grund;
    // In place there is no second copy to fall back on, but a failed write is still reported.
    EXPECT_EQ(volleDisk.Grund, "Schreibfehler: Kein Platz mehr auf dem Datentr\xC3\xA4ger");
    EXPECT_THAT(Bestand(ordner.Pfad()), testing::ElementsAre(testing::Key("Kapsolin.ini")));
}

} // namespace
