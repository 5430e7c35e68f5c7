// Bad data files and failing system calls: what reading and saving make of them.

#include "BlockweiseLesen.h"
#include "Datendatei.h"
#include "Fehlertabelle.h"
#include "Systemfehler.h"
#include "TestHilfen.h"
#include "Testdaten.h"

#include <cerrno>
#include <fstream>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

using namespace kapsolin;
using namespace kapsolin::test;

namespace {

// Drives DatenLaden and DatenSpeichern into failure with awkward files, odd permissions and
// replaced system calls, then checks the status, the German reason and what is left behind. Case
// tables pair a setup or a replaced call with the expected outcome, and a loop runs their rows. An
// AufrufeErsetzt object puts its replacement in force for its own lifetime, so it must be alive
// around the call under test. Since root passes the permission checks, tests about file modes act
// through AlsGewoehnlicherBenutzer, while tests that hand files to other users need root. Saves
// are judged by comparing Bestand snapshots of the folder or by rereading the file.
TEST(DatenLadenFehler, onlyAMissingFileIsNoDataYet) {
    const struct {
        const char* name;
        std::function<void(const fs::path&)> anlegen; // makes Kapsolin.ini at the path
        // A dangling link counts as missing because following it ends in ENOENT, just as an absent
        // file does. A link to itself ends in ELOOP instead and must be a failure, or a broken
        // setup would pass for a first start.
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
        // The switch of user comes before the setup, so the file belongs to the same user who then
        // loads it. For root, mode 000 would not block the read and both permission cases would
        // load.
        const AlsGewoehnlicherBenutzer gast(ordner.Pfad());
        const fs::path pfad = ordner.Pfad() / "Kapsolin.ini";
        fall.anlegen(pfad);

        // The values start out filled, so the comparison below notices a load that clears or
        // resets them before it finds out that the file cannot be read.
        GespeicherteWerte werte = Vorbelegt();
        const DateiErgebnis ergebnis = DatenLaden(Utf8(pfad), werte);

        EXPECT_EQ(ergebnis.Status, fall.status);
        EXPECT_EQ(ergebnis.Grund, fall.grund);
        EXPECT_EQ(werte, Vorbelegt());
    }
}

// Up to 1 MiB a file is read as any other; beyond, it is refused before a byte is read.
TEST(DatenLadenFehler, fileLargerThanOneMebibyteIsRefusedUnread) {
    const std::string anfang = "Medikament1=Vorn\r\n";
    const std::string schluss = "\r\nVorrat1=hinten";
    // Builds a file of exactly the size asked for. The start takes 18 bytes and the end 16, so
    // 1048576 bytes need 1048542 fill characters. A size below 34 would wrap around in the
    // unsigned subtraction. The fill is a line without an equals sign and sets no value, while the
    // entry after it proves that reading got to the very end.
    const auto mitFuellung = [&](std::size_t groesse) {
        return anfang + std::string(groesse - anfang.size() - schluss.size(), 'x') + schluss;
    };
    const struct {
        const char* name;
        std::function<void(const fs::path&)> anlegen;
        bool gelesen;
    } faelle[] = {
        {"exactly 1 MiB", [&](const fs::path& p) { DateiSchreiben(p, mitFuellung(1 << 20)); },
         true},
        {"1 MiB and one byte",
         [&](const fs::path& p) { DateiSchreiben(p, mitFuellung((1 << 20) + 1)); }, false},
        {"sparse 2 GiB",
         [&](const fs::path& p) {
             DateiSchreiben(p, anfang);
             // Extending the file moves its end without writing the content, so the case costs
             // hardly any time or disk space. The wide type is needed for the shift: 2 shifted by
             // 30 is 2147483648, one more than a 32-bit signed int holds.
             fs::resize_file(p, std::uintmax_t{2} << 30);
         },
         false},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        const TestOrdner ordner;
        const fs::path pfad = ordner.Pfad() / "Kapsolin.ini";
        fall.anlegen(pfad);
        // Shared with the replaced read call, which is handed a copy of the pointer, so the count
        // can still be looked at after the replacement has ended.
        const auto bytes = std::make_shared<std::size_t>(0);

        GespeicherteWerte werte;
        DateiErgebnis ergebnis;
        {
            const AufrufeErsetzt zaehler(LesenGezaehlt(bytes));
            ergebnis = DatenLaden(Utf8(pfad), werte);
        }

        GespeicherteWerte erwartet;
        // A file that is read must deliver the entries on both sides of the fill. A refused one
        // must leave the values empty and the byte count at zero, which shows that the size was
        // judged without reading.
        if (fall.gelesen) {
            EXPECT_TRUE(ergebnis.Erledigt()) << ergebnis.Grund;
            erwartet.Zeilen[0].Medikament = "Vorn";
            erwartet.Zeilen[0].Vorrat = "hinten";
        } else {
            EXPECT_EQ(ergebnis.Status, DateiStatus::Fehler);
            EXPECT_EQ(ergebnis.Grund,
                      "Kapsolin.ini ist zu gro\xC3\x9F f\xC3\xBCr eine Kapsolin-Datei");
            EXPECT_EQ(*bytes, 0u);
        }
        EXPECT_EQ(werte, erwartet);
    }
}

TEST(DatenLadenFehler, fileGrowingPastOneMebibyteWhileReadIsRefused) {
    const TestOrdner ordner;
    const std::string pfad = ordner.Datei("Kapsolin.ini");
    DateiSchreiben(pfad, "Vorrat1=5\r\n");
    Systemaufrufe aufrufe = EchteAufrufe();
    // The file has 11 bytes when the load begins and grows by 1 MiB on the first read, to 1048587
    // bytes. A size check made before reading therefore sees a small file, and only a check on
    // what is really read can refuse it. The stream is a temporary, so its bytes reach the file
    // before the real read runs. Later reads find the file large enough and append nothing.
    aufrufe.Lesen = [&pfad](int datei, void* puffer, size_t anzahl) {
        if (fs::file_size(pfad) < (1 << 20)) {
            std::ofstream(pfad, std::ios::binary | std::ios::app) << std::string(1 << 20, 'x');
        }
        return ::read(datei, puffer, anzahl);
    };
    // The replacement refers to pfad, so it has to be declared after pfad and thus end before it.
    const AufrufeErsetzt wachsend(aufrufe);

    GespeicherteWerte werte;
    const DateiErgebnis ergebnis = DatenLaden(pfad, werte);

    EXPECT_EQ(ergebnis.Status, DateiStatus::Fehler);
    EXPECT_EQ(ergebnis.Grund, "Kapsolin.ini ist zu gro\xC3\x9F f\xC3\xBCr eine Kapsolin-Datei");
}

TEST(DatenLadenFehler, readInterruptedBySignalOnceStillLoadsTheWholeFile) {
    const TestOrdner ordner;
    const std::string pfad = ordner.Datei("Kapsolin.ini");
    // More than one block, so the interrupted read is not the only one.
    DateiSchreiben(pfad,
                   "Vorrat1=5\r\n" + std::string(LeseBlockGroesse, 'x') + "\r\nVorrat2=6\r\n");
    const AufrufeErsetzt unterbrochen(LesenUnterbrochen());

    GespeicherteWerte werte;
    const DateiErgebnis ergebnis = DatenLaden(pfad, werte);

    EXPECT_TRUE(ergebnis.Erledigt()) << ergebnis.Grund;
    GespeicherteWerte erwartet;
    erwartet.Zeilen[0].Vorrat = "5";
    // The second entry lies behind a full block of fill, so it arrives only if reading goes on
    // after the interruption instead of taking it for the end of the file.
    erwartet.Zeilen[1].Vorrat = "6";
    EXPECT_EQ(werte, erwartet);
}

TEST(DatenLadenFehler, readFailureMidFileKeepsOnlyTheLinesReadWhole) {
    const TestOrdner ordner;
    const std::string pfad = ordner.Datei("Kapsolin.ini");
    DateiSchreiben(pfad, "Vorrat1=5\r\nVorrat2=66\r\n");
    // The limit of 20 bytes falls inside a number: the first line takes 11 bytes and the next 9
    // are "Vorrat2=6". Taken as a line, this remnant would turn a stock of 66 into 6, a wrong
    // value that looks right.
    const AufrufeErsetzt lesefehler(LesenBricht(20, EIO));

    GespeicherteWerte werte = Vorbelegt();
    const DateiErgebnis ergebnis = DatenLaden(pfad, werte);

    EXPECT_EQ(ergebnis.Status, DateiStatus::Fehler);
    EXPECT_EQ(ergebnis.Grund, "Ein-/Ausgabefehler");
    // Unlike a file that cannot be opened, a read that breaks off does change the values: the
    // first line was complete and counts. The expected state starts from the filled values because
    // the second entry must keep what it had before.
    GespeicherteWerte erwartet = Vorbelegt();
    erwartet.Zeilen[0].Vorrat = "5";
    EXPECT_EQ(werte, erwartet);
}

// Every error number the reasons' table names, in German words; any other in the system's own.
TEST(Fehlergrund, errorsAUserMeetsHaveGermanWords) {
    const struct {
        int fehler;
        // The umlauts are written as UTF-8 bytes. Some texts are split into two literals because a
        // hex escape takes in every hex digit that follows: in "\xBC" followed directly by
        // "berschritten", the letters b and e would become part of the escape.
        const char* grund;
    } faelle[] = {
        {ENOENT, "Datei oder Ordner nicht vorhanden"},
        {ENOTDIR, "Ein Teil des Pfades ist kein Ordner"},
        {EACCES, "Keine Berechtigung"},
        {EPERM, "Keine Berechtigung"},
        {ENOSPC, "Kein Platz mehr auf dem Datentr\xC3\xA4ger"},
        {EDQUOT, "Speicherkontingent \xC3\xBC"
                 "berschritten"},
        {EROFS, "Das Dateisystem ist schreibgesch\xC3\xBCtzt"},
        {EISDIR, "Kapsolin.ini ist ein Ordner"},
        {EIO, "Ein-/Ausgabefehler"},
        {ENAMETOOLONG, "Name zu lang"},
        {ELOOP, "Zu viele Verkn\xC3\xBCpfungen"},
        {EFBIG, "Die Datei wird zu gro\xC3\x9F"},
        {EBUSY, "Datei oder Ger\xC3\xA4t belegt"},
        {ETXTBSY, "Die Datei ist belegt"},
        {EMFILE, "Zu viele offene Dateien"},
        {ENFILE, "Zu viele offene Dateien im System"},
        {ESTALE, "Veralteter Verweis auf eine Netzwerkfreigabe"},
        {EXDEV, "Nicht \xC3\xBC"
                "ber Dateisystemgrenzen hinweg m\xC3\xB6glich"},
        {0, "Unbekannte Ursache"},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.fehler);
        EXPECT_EQ(Fehlergrund(fall.fehler), fall.grund);
    }
    // ENOTSOCK stands for the numbers without an entry in the table. Its text is compared with the
    // library's own message, not a fixed string, because that wording depends on the system.
    EXPECT_EQ(Fehlergrund(ENOTSOCK), std::generic_category().message(ENOTSOCK));
}

// A save that fails before its rename leaves the folder as it was; one that succeeds leaves just
// the new file.
class DatenSpeichernFault : public testing::Test {
protected:
    void SetUp() override { DateiSchreiben(pfad, Alt); }

    // Must stay above pfad: members are initialised in the order of their declaration, and pfad is
    // made from this folder.
    TestOrdner ordner;
    std::string pfad = ordner.Datei("Kapsolin.ini");
};

TEST_F(DatenSpeichernFault, failingStepsLeaveTheOldFileAndNoStrayFile) {
    // Each expected reason starts with the step that failed and ends with the words for the error
    // number. EROFS from the rename, for example, gives "Die Datei kann nicht ersetzt werden: "
    // followed by "Das Dateisystem ist schreibgeschützt". As the calls are replaced, rare errors
    // such as ESTALE need no real network share.
    const Fehlerfall faelle[] = {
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
        // What else a user can meet with a path, each in German words.
        {"rename not permitted", UmbenennenBricht(EPERM),
         "Die Datei kann nicht ersetzt werden: Keine Berechtigung"},
        {"rename through a file", UmbenennenBricht(ENOTDIR),
         "Die Datei kann nicht ersetzt werden: Ein Teil des Pfades ist kein Ordner"},
        {"target busy", UmbenennenBricht(EBUSY),
         "Die Datei kann nicht ersetzt werden: Datei oder Ger\xC3\xA4t belegt"},
        {"target executing", UmbenennenBricht(ETXTBSY),
         "Die Datei kann nicht ersetzt werden: Die Datei ist belegt"},
        {"too many open files", UmbenennenBricht(EMFILE),
         "Die Datei kann nicht ersetzt werden: Zu viele offene Dateien"},
        {"too many open files in the system", UmbenennenBricht(ENFILE),
         "Die Datei kann nicht ersetzt werden: Zu viele offene Dateien im System"},
        {"stale network share", UmbenennenBricht(ESTALE),
         "Die Datei kann nicht ersetzt werden: Veralteter Verweis auf eine Netzwerkfreigabe"},
        {"across file systems", UmbenennenBricht(EXDEV),
         "Die Datei kann nicht ersetzt werden: Nicht \xC3\xBC"
         "ber Dateisystemgrenzen hinweg m\xC3\xB6glich"},
    };
    FehlschlaegeLassenAllesWieEsWar(pfad, faelle, Neu(), "03.02.2026");
}

// The rename has happened: the new content is there, but not known to be on the disk.
TEST_F(DatenSpeichernFault, failingFlushOfAFolderLeavesTheNewListNotKnownToBeOnDisk) {
    const fs::path neuerOrdner = ordner.Pfad() / "konfiguration" / "Kapsolin";
    const struct {
        const char* name;
        std::string ziel;
        // In the first case flush 1 is the file and flush 2 its folder. In the second, two folders
        // have to be made, so flush 3 reaches beyond the file's own folder. A changed flush order
        // in the save needs new numbers here.
        int flush; // the failing one: the file's first, then the folders'
    } faelle[] = {
        {"folder of the file", pfad, 2},
        {"folder that holds a created folder", Utf8(neuerOrdner / "Kapsolin.ini"), 3},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        DateiErgebnis ergebnis;
        {
            const AufrufeErsetzt fehler(FlushBricht(fall.flush, EIO));
            ergebnis = DatenSpeichern(fall.ziel, Neu(), "03.02.2026", true);
        }
        // This status is kept apart from Fehler because the old content has already been replaced:
        // a caller told of a plain failure would wrongly believe that the old list is still there.
        EXPECT_EQ(ergebnis.Status, DateiStatus::NichtGesichert);
        EXPECT_EQ(ergebnis.Grund, "Der Ordner kann nicht auf den Datentr\xC3\xA4ger geschrieben "
                                  "werden: Ein-/Ausgabefehler");
        EXPECT_EQ(DateiLesen(fall.ziel), Dateiinhalt(Neu(), "03.02.2026"));
    }
}

// A power cut must not lose a folder the first save created: its entry lies in the folder above.
TEST_F(DatenSpeichernFault, eachFolderWhoseEntryTheSaveCreatedIsFlushed) {
    const fs::path konfiguration = ordner.Pfad() / "konfiguration";
    const fs::path neuerOrdner = konfiguration / "Kapsolin";
    // Shared with the recording replacement, so the list outlives each of the two blocks in which
    // flushes are recorded.
    const auto geflusht = std::make_shared<std::vector<std::string>>();
    {
        const AufrufeErsetzt aufzeichnen(FlushesAufzeichnen(geflusht));
        ASSERT_TRUE(DatenSpeichern(Utf8(neuerOrdner / "Kapsolin.ini"), Neu(), "03.02.2026", true)
                        .Erledigt());
    }
    // The file's entry lies in Kapsolin, that of Kapsolin in konfiguration, and that of
    // konfiguration in the test folder, hence three folders. A superset is enough, since the file
    // is flushed too and the test does not depend on the order.
    EXPECT_THAT(*geflusht, testing::IsSupersetOf(
                               {Utf8(neuerOrdner), Utf8(konfiguration), Utf8(ordner.Pfad())}));

    // Saved again, nothing is created: only the file and its folder.
    geflusht->clear();
    {
        const AufrufeErsetzt aufzeichnen(FlushesAufzeichnen(geflusht));
        ASSERT_TRUE(DatenSpeichern(Utf8(neuerOrdner / "Kapsolin.ini"), Neu(), "03.02.2026", true)
                        .Erledigt());
    }
    EXPECT_THAT(*geflusht, testing::Not(testing::Contains(Utf8(konfiguration))));
}

// Every place where a full disk can cut the write short.
TEST_F(DatenSpeichernFault, writeCutOffAfterAnyNumberOfBytesKeepsTheOldFile) {
    const std::size_t laenge = Dateiinhalt(Neu(), "03.02.2026").size();
    // One snapshot serves all rounds, because a failed save has to leave the folder unchanged and
    // only the last round succeeds. It holds names and contents, so a forgotten temporary file
    // shows as well as a damaged old one.
    const auto vorher = Bestand(ordner.Pfad());
    // The upper bound is included on purpose: with room for exactly laenge bytes the write just
    // fits and must succeed, while one byte less must fail. This catches a limit that is off by
    // one in either direction.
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
    // This is mode 0644, wider than the private mode of a new file, so the save has to carry it
    // over from the old file and cannot pass by leaving its own default.
    fs::permissions(pfad, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::others_read);
    ASSERT_TRUE(DatenSpeichern(pfad, Neu(), "03.02.2026").Erledigt());
    EXPECT_EQ(fs::status(pfad).permissions(), fs::perms::owner_read | fs::perms::owner_write |
                                                  fs::perms::group_read | fs::perms::others_read);

    const std::string neuerPfad = ordner.Datei("neu/Kapsolin.ini");
    fs::create_directory(ordner.Pfad() / "neu");
    ::umask(022);
    // With a mask of 022 a file created in the usual way would get mode 0644. Finding 0600 shows
    // that the save itself asks for a private file and does not rely on the user's mask.
    ASSERT_TRUE(DatenSpeichern(neuerPfad, Neu(), "03.02.2026").Erledigt());
    EXPECT_EQ(fs::status(neuerPfad).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(DatenSpeichernFault, missingFolderIsCreatedForItsOwnerOnlyWhenAsked) {
    const fs::path ordnerNeu = ordner.Pfad() / "konfiguration" / "Kapsolin";
    const std::string ziel = Utf8(ordnerNeu / "Kapsolin.ini");
    // Without the fourth argument a missing folder is an error, and nothing may be created on the
    // way to reporting it. The same target is then saved with the argument set, so the flag alone
    // makes the difference.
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
    // The link's target is relative and is resolved from the folder the link lies in, not from the
    // working directory. A save that used the text of the link as it stands would look in the
    // wrong place.
    fs::create_symlink("echt/Kapsolin.ini", pfad);

    ASSERT_TRUE(DatenSpeichern(pfad, Neu(), "03.02.2026").Erledigt());
    EXPECT_TRUE(fs::is_symlink(pfad));
    EXPECT_EQ(DateiLesen(echt), Dateiinhalt(Neu(), "03.02.2026"));
    // The list is complete and in sorted order, capitals first. A temporary file left beside the
    // link or beside the real file would add an entry and fail the test.
    EXPECT_THAT(Bestand(ordner.Pfad()),
                testing::ElementsAre(testing::Key("Kapsolin.ini"), testing::Key("echt"),
                                     testing::Key("echt/Kapsolin.ini")));
}

TEST_F(DatenSpeichernFault, writableFileInAFolderThatCannotBeWrittenIsWrittenInPlace) {
    fs::permissions(pfad, fs::perms::owner_read | fs::perms::owner_write);
    // Giving the file away needs root, so it happens before the switch of user. Without root the
    // call names the current owner and changes nothing; the -1 leaves the group alone in both
    // cases.
    ASSERT_EQ(::chown(pfad.c_str(), ::getuid() == 0 ? 65534 : ::getuid(), -1), 0);
    const AlsGewoehnlicherBenutzer gast(ordner.Pfad());
    // Without write permission on the folder no second file can be made there and no rename can
    // take place, so writing into the existing file is the only way left.
    fs::permissions(ordner.Pfad(), fs::perms::owner_read | fs::perms::owner_exec);

    const DateiErgebnis ergebnis = DatenSpeichern(pfad, Neu(), "03.02.2026");
    // Called on the spot, so that the full disk lasts for this one save. Its values and date
    // differ from those of the first save, so any trace it left in the file would show in the
    // comparison below.
    const DateiErgebnis volleDisk = [&] {
        const AufrufeErsetzt voll(SchreibenBricht(10, ENOSPC));
        return DatenSpeichern(pfad, GespeicherteWerte{}, "04.02.2026");
    }();
    // Write permission comes back before the checks, because a failing ASSERT leaves the test at
    // once and the folder could then not be cleared away.
    fs::permissions(ordner.Pfad(), fs::perms::owner_all);

    EXPECT_TRUE(ergebnis.Erledigt()) << ergebnis.Grund;
    // In place there is no second copy to fall back on, but a failed write is still reported.
    EXPECT_EQ(volleDisk.Grund, "Schreibfehler: Kein Platz mehr auf dem Datentr\xC3\xA4ger");
    // The new content was shorter than the old one: no tail of the old file may stay behind it,
    // and the write that failed left the file as it was.
    ASSERT_LT(Dateiinhalt(Neu(), "03.02.2026").size(), Alt.size());
    EXPECT_EQ(DateiLesen(pfad), Dateiinhalt(Neu(), "03.02.2026"));
    EXPECT_THAT(Bestand(ordner.Pfad()), testing::ElementsAre(testing::Key("Kapsolin.ini")));
}

} // namespace

namespace {

constexpr uid_t AndererBenutzer = 65534;

// Targets a save must refuse: it writes nothing, leaves no file behind and names the reason.
TEST(DatenSpeichernAbgelehnt, targetsThatMustNotBeWrittenAreLeftAsTheyAre) {
    GespeicherteWerte zuGross;
    for (GespeicherteZeile& zeile : zuGross.Zeilen) {
        // Each row carries 112640 bytes in its first field. Nine rows make 1013760 bytes, still
        // under 1 MiB, and the tenth brings the total to 1126400, so the case relies on the list
        // having at least ten rows.
        zeile = {std::string(110 * 1024, 'm'), "1 tgl.", "1"};
    }
    const struct {
        const char* name;
        std::function<void(const fs::path& ordner, const fs::path& pfad)> anlegen;
        bool alsBenutzer; // as an ordinary user: root may write any file
        bool nurAlsRoot;  // needs a link that belongs to another user
        GespeicherteWerte werte;
        std::string grund;
    } faelle[] = {
        {"read-only file in a writable folder",
         [](const fs::path&, const fs::path& p) {
             DateiSchreiben(p, Alt);
             fs::permissions(p, fs::perms::owner_read);
         },
         true, false, Neu(), "Kapsolin.ini ist schreibgesch\xC3\xBCtzt"},
        {"read-only file in a folder that cannot be written",
         [](const fs::path& o, const fs::path& p) {
             DateiSchreiben(p, Alt);
             fs::permissions(p, fs::perms::owner_read);
             // Taken away last, since creating the file needs write permission on the folder.
             fs::permissions(o, fs::perms::owner_read | fs::perms::owner_exec);
         },
         true, false, Neu(), "Kapsolin.ini ist schreibgesch\xC3\xBCtzt"},
        {"named pipe", [](const fs::path&, const fs::path& p) { ::mkfifo(p.c_str(), 0600); }, false,
         false, Neu(),
         "Die Datei kann nicht angelegt werden: Kapsolin.ini ist keine normale Datei"},
        {"link to a named pipe",
         [](const fs::path& o, const fs::path& p) {
             ::mkfifo((o / "rohr").c_str(), 0600);
             fs::create_symlink("rohr", p);
         },
         false, false, Neu(),
         "Die Datei kann nicht angelegt werden: Kapsolin.ini ist keine normale Datei"},
        {"link of another user in a sticky folder anyone may write",
         [](const fs::path& o, const fs::path& p) {
             DateiSchreiben(o / "fremd.txt", "eine Datei des Opfers");
             fs::permissions(o, fs::perms::all | fs::perms::sticky_bit);
             fs::create_symlink("fremd.txt", p);
             // lchown changes the link itself, where chown would follow it and give away
             // fremd.txt. The link now belongs neither to root, who saves, nor to the owner of the
             // folder, which is the combination that must be refused.
             ASSERT_EQ(::lchown(p.c_str(), AndererBenutzer, AndererBenutzer), 0);
         },
         false, true, Neu(),
         "Die Datei kann nicht angelegt werden: Kapsolin.ini ist eine Verkn\xC3\xBCpfung eines "
         "anderen Benutzers in einem gemeinsamen Ordner"},
        {"content over 1 MiB, which no reader would take",
         [](const fs::path&, const fs::path& p) { DateiSchreiben(p, Alt); }, false, false, zuGross,
         "Kapsolin.ini w\xC3\xA4re zu gro\xC3\x9F f\xC3\xBCr eine Kapsolin-Datei"},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        if (fall.nurAlsRoot && ::geteuid() != 0) {
            continue;
        }
        const TestOrdner ordner;
        const fs::path pfad = ordner.Pfad() / "Kapsolin.ini";
        DateiErgebnis ergebnis;
        std::map<std::string, std::string> vorher, nachher;
        {
            // Optional, because only some cases change the user. Where one does, the change covers
            // setup, both snapshots and the save, and ends with this block.
            std::optional<AlsGewoehnlicherBenutzer> gast;
            if (fall.alsBenutzer) {
                gast.emplace(ordner.Pfad());
            }
            fall.anlegen(ordner.Pfad(), pfad);
            // Taken after the setup, so the comparison shows what the save did and not what the
            // case prepared.
            vorher = Bestand(ordner.Pfad());
            ergebnis = DatenSpeichern(Utf8(pfad), fall.werte, "03.02.2026");
            nachher = Bestand(ordner.Pfad());
            // One case removes write permission from the folder; it is restored here so that the
            // folder can be emptied when the round ends.
            fs::permissions(ordner.Pfad(), fs::perms::owner_all);
        }
        EXPECT_EQ(ergebnis.Status, DateiStatus::Fehler);
        EXPECT_EQ(ergebnis.Grund, fall.grund);
        EXPECT_EQ(nachher, vorher);
    }
}

// The kernel's own rule: a link that belongs to the user who saves, or to the folder's owner.
TEST(DatenSpeichernAbgelehnt, linkInAStickyFolderIsFollowedWhereTheKernelWould) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs a folder of another user";
    }
    const TestOrdner ordner;
    const fs::path geteilt = ordner.Pfad() / "geteilt";
    fs::create_directory(geteilt);
    ASSERT_EQ(::chown(geteilt.c_str(), AndererBenutzer, AndererBenutzer), 0);
    fs::permissions(geteilt, fs::perms::all | fs::perms::sticky_bit);
    const fs::path echt = ordner.Pfad() / "echt.ini";
    // The two owners are the two allowed cases: 0 is the user who saves, the other owns the shared
    // folder. A link of any third user would be refused there.
    for (const uid_t besitzer : {uid_t{0}, AndererBenutzer}) {
        SCOPED_TRACE(besitzer);
        const fs::path link = geteilt / ("Kapsolin" + std::to_string(besitzer) + ".ini");
        fs::create_symlink(echt, link);
        ASSERT_EQ(::lchown(link.c_str(), besitzer, besitzer), 0);
        ASSERT_TRUE(DatenSpeichern(Utf8(link), Neu(), "03.02.2026").Erledigt());
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(DateiLesen(echt), Dateiinhalt(Neu(), "03.02.2026"));
        // The target is missing at the start of each round, so each save has to create it through
        // its link. Left in place, the first round's file would satisfy the second round's check
        // even if nothing was written.
        fs::remove(echt);
    }
}

// Saved by root, a user's file stays the user's: otherwise the user cannot read it next time.
TEST(DatenSpeichernBesitz, ownerAndGroupAreKeptWhereTheProcessMaySetThem) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root may give a file to another user";
    }
    const TestOrdner ordner;
    const std::string pfad = ordner.Datei("Kapsolin.ini");
    DateiSchreiben(pfad, Alt);
    // Group and user get different numbers, so a save that mixed them up or set only one of them
    // would be noticed.
    ASSERT_EQ(::chown(pfad.c_str(), AndererBenutzer, AndererBenutzer + 1), 0);
    fs::permissions(pfad, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    ASSERT_TRUE(DatenSpeichern(pfad, Neu(), "03.02.2026").Erledigt());

    struct stat info {};
    ASSERT_EQ(::stat(pfad.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, AndererBenutzer);
    EXPECT_EQ(info.st_gid, AndererBenutzer + 1);
    // st_mode also holds the file type; the mask leaves the permission bits together with setuid,
    // setgid and sticky. The result 0640 means that the group still reads and others still get
    // nothing.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(DateiLesen(pfad), Dateiinhalt(Neu(), "03.02.2026"));
}

// An ordinary user may not give the new file to the old one's owner, but to its group where the
// user belongs to it: the group keeps its right to read the list.
TEST(DatenSpeichernBesitz, groupIsKeptWhereOnlyTheGroupMayBeSet) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs a user with a group of its own choosing";
    }
    constexpr gid_t Gruppe = 4242;
    const TestOrdner ordner;
    // The folder goes to the user who will save, as putting a new file in the old one's place
    // needs rights on the folder, not on the old file.
    ASSERT_EQ(::chown(ordner.Pfad().c_str(), AndererBenutzer, AndererBenutzer), 0);
    const std::string pfad = ordner.Datei("Kapsolin.ini");
    DateiSchreiben(pfad, Alt);
    // Root owns the old file, so the saving user cannot keep the owner, only the group.
    ASSERT_EQ(::chown(pfad.c_str(), 0, Gruppe), 0);
    fs::permissions(pfad, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::group_write);

    // The save reports through a number, 0 for success, and the file is inspected only after that.
    // A failed save would otherwise be judged by the untouched old file.
    ASSERT_EQ(AlsGruppenmitglied(
                  Gruppe,
                  [&pfad] { return DatenSpeichern(pfad, Neu(), "03.02.2026").Erledigt() ? 0 : 1; }),
              0);

    struct stat info {};
    ASSERT_EQ(::stat(pfad.c_str(), &info), 0);
    // The owner has changed from root to the user who saved, which shows that a new file took the
    // old one's place. Group and mode 0660 must be carried over, or other members of the group
    // would lose their access.
    EXPECT_EQ(info.st_uid, AndererBenutzer);
    EXPECT_EQ(info.st_gid, Gruppe);
    EXPECT_EQ(info.st_mode & 07777, 0660u);
    EXPECT_EQ(DateiLesen(pfad), Dateiinhalt(Neu(), "03.02.2026"));
}

} // namespace
