// The data file shared with other programs: the lock that keeps a second window off it, and the
// check that a save does not replace another program's change.

#include "Dateisperre.h"
#include "Datendatei.h"
#include "Systemfehler.h"
#include "TestHilfen.h"

#include <QLockFile>
#include <csignal>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

using namespace kapsolin;
using namespace kapsolin::test;

namespace {

GespeicherteWerte Neu() {
    GespeicherteWerte werte;
    werte.Zeilen[0] = {"Ramipril", "1 tgl.", "99"};
    return werte;
}

const std::string Alt = "LetztesDatum=01.02.2026\r\nMedikament1=Ramipril\r\n";

TEST(Dateistand, onlyTheDataBeforeAnEndOfDataByteCounts) {
    const TestOrdner ordner;
    const std::string pfad = ordner.Datei("Kapsolin.ini");
    const struct {
        const char* name;
        std::optional<std::string> datei; // none: no file
        Dateistand erwartet;
        DateiStatus status;
    } faelle[] = {
        {"same bytes", Alt, {true, Alt}, DateiStatus::Erledigt},
        {"one byte changed",
         "LetztesDatum=01.02.2026\r\nMedikament1=Ramiprim\r\n",
         {true, Alt},
         DateiStatus::Geaendert},
        {"a line added", Alt + "Vorrat1=5\r\n", {true, Alt}, DateiStatus::Geaendert},
        {"cut short", Alt.substr(0, 20), {true, Alt}, DateiStatus::Geaendert},
        {"emptied", "", {true, Alt}, DateiStatus::Geaendert},
        {"deleted", std::nullopt, {true, Alt}, DateiStatus::Geaendert},
        {"an empty file deleted", std::nullopt, {true, ""}, DateiStatus::Geaendert},
        {"still none", std::nullopt, {false, ""}, DateiStatus::Erledigt},
        {"made since", "", {false, ""}, DateiStatus::Geaendert},
        {"something behind the end-of-data byte",
         Alt + "\x1A" + "Rest",
         {true, Alt},
         DateiStatus::Erledigt},
        {"expected with an end-of-data byte",
         Alt,
         {true, Alt + "\x1A" + "alt"},
         DateiStatus::Erledigt},
        {"the end-of-data byte moved", "\x1A" + Alt, {true, Alt}, DateiStatus::Geaendert},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        fs::remove(pfad);
        if (fall.datei) {
            DateiSchreiben(pfad, *fall.datei);
        }
        EXPECT_EQ(DateistandPruefen(pfad, &fall.erwartet).Status, fall.status);
        EXPECT_TRUE(DateistandPruefen(pfad, nullptr).Erledigt());
    }
}

TEST(Dateistand, readingKeepsWhatASaveCompares) {
    const TestOrdner ordner;
    const std::string pfad = ordner.Datei("Kapsolin.ini");
    const std::string gross = Alt + "Medikament2=" + std::string(200000, 'x') + "\r\n\x1A" + "Rest";
    for (const std::optional<std::string>& datei :
         {std::optional<std::string>(), std::optional<std::string>(gross)}) {
        fs::remove(pfad);
        if (datei) {
            DateiSchreiben(pfad, *datei);
        }
        GespeicherteWerte werte;
        Dateistand stand{!datei, "alt"};
        DatenLaden(pfad, werte, &stand);
        EXPECT_EQ(stand.Vorhanden, datei.has_value());
        EXPECT_EQ(stand.Daten, datei ? datei->substr(0, datei->find('\x1A')) : "");
        EXPECT_TRUE(DateistandPruefen(pfad, &stand).Erledigt());
    }
}

// Nothing is written over another program's change, on either way of writing, and nothing of
// the attempt is left.
TEST(Dateistand, aSaveOverAChangedFileWritesNothing) {
    for (const bool anOrtUndStelle : {false, true}) {
        SCOPED_TRACE(anOrtUndStelle ? "in place" : "through a temporary file");
        const TestOrdner ordner;
        const std::string pfad = ordner.Datei("Kapsolin.ini");
        DateiSchreiben(pfad, Alt + "Vorrat1=111\r\n");
        const Dateistand gelesen{true, Alt};
        std::optional<AlsGewoehnlicherBenutzer> gast;
        if (anOrtUndStelle) {
            ASSERT_EQ(::chown(pfad.c_str(), ::getuid() == 0 ? 65534 : ::getuid(), -1), 0);
            gast.emplace(ordner.Pfad());
            fs::permissions(ordner.Pfad(), fs::perms::owner_read | fs::perms::owner_exec);
        }
        const auto vorher = Bestand(ordner.Pfad());

        const DateiErgebnis ergebnis = DatenSpeichern(pfad, Neu(), "03.02.2026", false, &gelesen);
        EXPECT_EQ(ergebnis.Status, DateiStatus::Geaendert);
        EXPECT_EQ(ergebnis.Grund,
                  "Kapsolin.ini wurde seit dem Start von einem anderen Programm ge\xC3\xA4ndert.");
        EXPECT_EQ(Bestand(ordner.Pfad()), vorher);

        // Unchanged, the same save goes ahead.
        const Dateistand jetzt{true, Alt + "Vorrat1=111\r\n"};
        EXPECT_TRUE(DatenSpeichern(pfad, Neu(), "03.02.2026", false, &jetzt).Erledigt());
        EXPECT_EQ(DateiLesen(pfad), Dateiinhalt(Neu(), "03.02.2026"));
        fs::permissions(ordner.Pfad(), fs::perms::owner_all);
    }
}

// A child process that takes the lock, says so on the pipe and waits to be killed.
pid_t SperreInAnderemProzess(const std::string& pfad) {
    int leitung[2];
    if (::pipe(leitung) != 0) {
        return -1;
    }
    const pid_t kind = ::fork();
    if (kind == 0) {
        Dateisperre sperre(pfad);
        const char antwort = sperre.Sperren() == Sperrergebnis::Gesperrt ? '+' : '-';
        (void)!::write(leitung[1], &antwort, 1);
        for (;;) {
            ::pause();
        }
    }
    ::close(leitung[1]);
    char antwort = 0;
    const bool gesperrt = ::read(leitung[0], &antwort, 1) == 1 && antwort == '+';
    ::close(leitung[0]);
    return gesperrt ? kind : -1;
}

TEST(Dateisperre, oneHolderAtATimeAndAKilledOneDoesNotBlock) {
    const TestOrdner ordner;
    const std::string pfad = ordner.Datei("Kapsolin.ini");
    const pid_t anderer = SperreInAnderemProzess(pfad);
    ASSERT_GT(anderer, 0);
    EXPECT_TRUE(fs::exists(SperrPfad(pfad)));

    Dateisperre sperre(pfad);
    EXPECT_EQ(sperre.Sperren(), Sperrergebnis::BereitsGeoeffnet);
    EXPECT_FALSE(sperre.Gesperrt());

    // Killed, the other process leaves its lock file behind; it no longer counts.
    ::kill(anderer, SIGKILL);
    ::waitpid(anderer, nullptr, 0);
    EXPECT_TRUE(fs::exists(SperrPfad(pfad)));
    EXPECT_EQ(sperre.Sperren(), Sperrergebnis::Gesperrt);
    EXPECT_TRUE(sperre.Gesperrt());

    // Within one process, too, a second lock is refused while the first is held.
    Dateisperre zweite(pfad);
    EXPECT_EQ(zweite.Sperren(), Sperrergebnis::BereitsGeoeffnet);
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

// After a crash and a restart the system may give this process the id the dead owner of the lock
// had (Windows does so for the first processes after each start). Such a lock file is left
// behind; one this process really holds still refuses a second lock.
TEST(Dateisperre, aLockLeftByAnEarlierProcessWithThisIdDoesNotBlock) {
    const TestOrdner ordner;
    const std::string pfad = ordner.Datei("Kapsolin.ini");
    std::string hinterlassen;
    {
        // The bytes a lock of this process writes, as a crash would leave them behind.
        QLockFile vorlage(QString::fromStdString(ordner.Datei("Vorlage.lock")));
        ASSERT_TRUE(vorlage.tryLock(0));
        hinterlassen = DateiLesen(ordner.Datei("Vorlage.lock"));
    }
    ASSERT_THAT(hinterlassen, ::testing::StartsWith(std::to_string(::getpid()) + "\n"));
    DateiSchreiben(SperrPfad(pfad), hinterlassen);

    Dateisperre sperre(pfad);
    EXPECT_EQ(sperre.Sperren(), Sperrergebnis::Gesperrt);
    Dateisperre zweite(pfad);
    EXPECT_EQ(zweite.Sperren(), Sperrergebnis::BereitsGeoeffnet);
}

// A power cut while the lock file was made leaves it empty; once it is older than a write of a
// few bytes could take, it counts as left behind.
TEST(Dateisperre, anEmptyLockFileBlocksOnlyWhileItIsNew) {
    const TestOrdner ordner;
    const std::string pfad = ordner.Datei("Kapsolin.ini");
    DateiSchreiben(SperrPfad(pfad), "");
    Dateisperre sperre(pfad);
    EXPECT_EQ(sperre.Sperren(), Sperrergebnis::BereitsGeoeffnet);

    const utimbuf vorEinerMinute{::time(nullptr) - 60, ::time(nullptr) - 60};
    ASSERT_EQ(::utime(SperrPfad(pfad).c_str(), &vorEinerMinute), 0);
    EXPECT_EQ(sperre.Sperren(), Sperrergebnis::Gesperrt);
}

TEST(Dateisperre, aMissingOrReadOnlyFolderIsNoLockAndNoObstacle) {
    const TestOrdner ordner;
    Dateisperre ohneOrdner(ordner.Datei("Kapsolin/Kapsolin.ini"));
    EXPECT_EQ(ohneOrdner.Sperren(), Sperrergebnis::OrdnerFehlt);

    const AlsGewoehnlicherBenutzer gast(ordner.Pfad());
    fs::permissions(ordner.Pfad(), fs::perms::owner_read | fs::perms::owner_exec);
    Dateisperre nurLesbar(ordner.Datei("Kapsolin.ini"));
    EXPECT_EQ(nurLesbar.Sperren(), Sperrergebnis::NichtMoeglich);
    fs::permissions(ordner.Pfad(), fs::perms::owner_all);
    EXPECT_TRUE(Bestand(ordner.Pfad()).empty());
}

} // namespace
