// A save killed at any moment leaves the old or the new list, never a mix or nothing.

#include "Datendatei.h"
#include "Systemfehler.h"
#include "TestHilfen.h"
#include "Zeilenleser.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace kapsolin;
using namespace kapsolin::test;

namespace {

constexpr uid_t Niemand = 65534;

std::string Inhalt(char zeichen, std::size_t laenge, const char* dosis, const char* vorrat) {
    GespeicherteWerte werte;
    for (GespeicherteZeile& zeile : werte.Zeilen) {
        zeile = {std::string(laenge, zeichen), dosis, vorrat};
    }
    return Dateiinhalt(werte, "01.01.2026");
}

GespeicherteWerte Gelesen(std::string_view inhalt) {
    GespeicherteWerte werte;
    Zeilenleser leser(werte);
    if (leser.Verarbeite(inhalt)) {
        leser.Abschliessen();
    }
    return werte;
}

// What the window would read from the file now; a failed read counts as neither list.
std::optional<GespeicherteWerte> Geladen(const std::string& pfad) {
    GespeicherteWerte werte;
    if (!DatenLaden(pfad, werte).Erledigt()) {
        return std::nullopt;
    }
    return werte;
}

// In memory, where a flush costs nothing: a kill cannot end a process inside a flush to a real
// disk, so there each kill would wait for one.
fs::path ImSpeicher() {
    return fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
}

std::vector<std::string> Reste(const fs::path& ordner) {
    std::vector<std::string> reste;
    for (const auto& eintrag : fs::directory_iterator(ordner)) {
        if (eintrag.path().filename() != "Kapsolin.ini") {
            reste.push_back(Utf8(eintrag.path().filename()));
        }
    }
    return reste;
}

// The folder can be entered but not written by the user who saves: no temporary file can be made
// beside the file, so it is written in place. As root the saving process runs as "nobody".
void NurAnOrtUndStelle(const fs::path& ordner, const std::string& pfad) {
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(pfad.c_str(), Niemand, Niemand), 0);
        fs::permissions(ordner, fs::perms::owner_all | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read |
                                    fs::perms::others_exec);
    } else {
        fs::permissions(ordner, fs::perms::owner_read | fs::perms::owner_exec);
    }
}

void BenutzerWechseln() {
    if (::geteuid() == 0 && (::setgid(Niemand) != 0 || ::setuid(Niemand) != 0)) {
        ::_exit(126);
    }
}

// A copy of the saving loop in `ordner`, which anyone may enter: "nobody" cannot reach the build
// folder where the project lies in a folder only its owner may enter (/root, a home of mode 0700).
std::string SchleifeFuerAlle(const fs::path& ordner) {
    constexpr fs::perms FuerAlle = fs::perms::owner_all | fs::perms::group_read |
                                   fs::perms::group_exec | fs::perms::others_read |
                                   fs::perms::others_exec;
    const fs::path kopie = ordner / "kapsolin_speicherschleife";
    fs::copy_file(KAPSOLIN_SPEICHERSCHLEIFE, kopie);
    fs::permissions(kopie, FuerAlle);
    fs::permissions(ordner, FuerAlle);
    return Utf8(kopie);
}

// The saving loop `programm`, started and past its start-up: its process id, or -1 when it never
// got there. A start can fail for reasons outside the program under test (a process limit
// reached on a loaded machine, a kill from outside before the loop began): such a start is made
// again, a few times, and each failed one named.
pid_t SchleifeStarten(const std::string& programm, const std::string& pfad, bool alsBenutzer) {
    for (int versuch = 1; versuch <= 5; ++versuch) {
        int leitung[2];
        if (::pipe(leitung) != 0) {
            return -1;
        }
        const pid_t kind = ::fork();
        if (kind < 0) {
            return -1;
        }
        if (kind == 0) {
            ::dup2(leitung[1], STDOUT_FILENO);
            if (alsBenutzer) {
                BenutzerWechseln();
            }
            ::execl(programm.c_str(), programm.c_str(), pfad.c_str(), nullptr);
            std::fprintf(stderr, "exec: %s\n", std::strerror(errno));
            ::_exit(127);
        }
        ::close(leitung[1]);
        char bereit = 0;
        ssize_t gelesen = 0;
        do {
            gelesen = ::read(leitung[0], &bereit, 1);
        } while (gelesen < 0 && errno == EINTR);
        ::close(leitung[0]);
        if (gelesen == 1) {
            return kind;
        }
        int status = 0;
        ::waitpid(kind, &status, 0);
        std::printf("start %d of the saving loop did not reach it: status %d\n", versuch, status);
        std::this_thread::sleep_for(std::chrono::milliseconds(100 * versuch));
    }
    return -1;
}

// The writer ends after `bytes` bytes, as a kill would end it: in the middle of a write, or after
// the last one before the file is cut to its length.
[[noreturn]] void SpeichernUndNachBytesSterben(const std::string& pfad, std::string_view neu,
                                               std::size_t bytes) {
    BenutzerWechseln();
    Systemaufrufe aufrufe = EchteAufrufe();
    auto rest = std::make_shared<std::size_t>(bytes);
    aufrufe.Schreiben = [rest](int datei, const void* daten, size_t anzahl) -> ssize_t {
        if (*rest == 0) {
            ::raise(SIGKILL);
        }
        const ssize_t geschrieben = ::write(datei, daten, std::min(anzahl, *rest));
        *rest -= static_cast<std::size_t>(std::max<ssize_t>(geschrieben, 0));
        if (*rest == 0) {
            ::raise(SIGKILL);
        }
        return geschrieben;
    };
    AufrufeSetzen(aufrufe);
    const GespeicherteWerte werte = Gelesen(neu);
    const DateiErgebnis ergebnis = DatenSpeichern(pfad, werte, werte.LetztesDatum);
    ::_exit(ergebnis.Erledigt() ? 0 : 1);
}

// Every byte at which a kill can end an in-place save, for a shorter, a longer and an old file
// with bytes behind a Ctrl-Z of its own.
TEST(DatenSpeichernAbbruch, inPlaceSaveKilledAfterAnyByteReadsAsOldOrNewList) {
    GespeicherteWerte werte;
    werte.Zeilen[0] = {"Ramipril", "1 tgl.", "20"};
    werte.Zeilen[4] = {"Magnesium", "2 tgl.", "100"};
    const std::string lang = Dateiinhalt(werte, "01.01.2026");
    werte.Zeilen[4] = {};
    werte.Zeilen[0].Vorrat = "19";
    const std::string kurz = Dateiinhalt(werte, "02.01.2026");
    const struct {
        const char* name;
        std::string alt, neu;
    } faelle[] = {
        {"shorter over longer", lang, kurz},
        {"longer over shorter", kurz, lang},
        {"old file with a Ctrl-Z and bytes behind it", kurz + "\x1A" + lang, lang},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        const GespeicherteWerte alt = Gelesen(fall.alt);
        const GespeicherteWerte neu = Gelesen(fall.neu);
        ASSERT_NE(alt, neu);
        const TestOrdner ordner(ImSpeicher());
        const std::string pfad = ordner.Datei("Kapsolin.ini");
        bool fertig = false;
        for (std::size_t bytes = 0; !fertig; ++bytes) {
            SCOPED_TRACE("killed after " + std::to_string(bytes) + " bytes");
            fs::permissions(ordner.Pfad(), fs::perms::owner_all);
            DateiSchreiben(pfad, fall.alt);
            NurAnOrtUndStelle(ordner.Pfad(), pfad);
            const pid_t kind = ::fork();
            ASSERT_GE(kind, 0);
            if (kind == 0) {
                SpeichernUndNachBytesSterben(pfad, fall.neu, bytes);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(kind, &status, 0), kind);
            if (WIFEXITED(status)) {
                ASSERT_EQ(WEXITSTATUS(status), 0) << "the in-place save failed";
                EXPECT_EQ(DateiLesen(pfad), fall.neu);
                fertig = true;
            } else {
                ASSERT_EQ(WTERMSIG(status), SIGKILL);
            }
            const std::optional<GespeicherteWerte> geladen = Geladen(pfad);
            ASSERT_TRUE(geladen == alt || geladen == neu);
            ASSERT_TRUE(Reste(ordner.Pfad()).empty());
            ASSERT_LT(bytes, 100000u) << "the save never ended";
        }
    }
}

// Kills at random moments of the real program's saving, in both ways of saving. A kill between
// creating and renaming the temporary file leaves it behind; the next save removes it.
TEST(DatenSpeichernAbbruch, killedAtRandomMomentsLeavesOldOrNewList) {
    const std::string a = Inhalt('a', 20000, "1 tgl.", "1");
    const std::string b = Inhalt('b', 10000, "2 tgl.", "2");
    const struct {
        const char* name;
        bool anOrtUndStelle;
    } faelle[] = {{"temporary file renamed", false}, {"in place", true}};
    const TestOrdner programmOrdner;
    const std::string schleife = SchleifeFuerAlle(programmOrdner.Pfad());
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        const TestOrdner ordner(ImSpeicher());
        const std::string pfad = ordner.Datei("Kapsolin.ini");
        DateiSchreiben(pfad, a);
        if (fall.anOrtUndStelle) {
            NurAnOrtUndStelle(ordner.Pfad(), pfad);
        }

        const unsigned saat = std::random_device{}();
        SCOPED_TRACE("seed " + std::to_string(saat));
        std::mt19937 zufall(saat);
        std::uniform_int_distribution<int> wartezeit(0, 3000);
        int reste = 0;
        for (int abbruch = 0; abbruch < 300; ++abbruch) {
            // The kill must fall into the saving, not into the start of the process.
            const pid_t kind = SchleifeStarten(schleife, pfad, fall.anOrtUndStelle);
            ASSERT_GT(kind, 0) << "the saving loop does not start";
            std::this_thread::sleep_for(std::chrono::microseconds(wartezeit(zufall)));
            ::kill(kind, SIGKILL);
            int status = 0;
            ASSERT_EQ(::waitpid(kind, &status, 0), kind);
            ASSERT_TRUE(WIFSIGNALED(status)) << "the saving loop ended by itself: " << status;

            const std::optional<GespeicherteWerte> geladen = Geladen(pfad);
            ASSERT_TRUE(geladen == Gelesen(a) || geladen == Gelesen(b))
                << "after kill " << abbruch << ": " << DateiLesen(pfad).size()
                << " bytes of neither list";
            if (!fall.anOrtUndStelle) {
                const std::string inhalt = DateiLesen(pfad);
                ASSERT_TRUE(inhalt == a || inhalt == b);
            }
            // Each save removes what the one before it left.
            const std::vector<std::string> uebrig = Reste(ordner.Pfad());
            ASSERT_LE(uebrig.size(), 1u);
            for (const std::string& name : uebrig) {
                EXPECT_TRUE(name.starts_with("Kapsolin.ini.wird-gespeichert-")) << name;
                ++reste;
            }
        }
        if (!fall.anOrtUndStelle) {
            ASSERT_TRUE(DatenSpeichern(pfad, Gelesen(a), "01.01.2026").Erledigt());
            EXPECT_TRUE(Reste(ordner.Pfad()).empty());
        }
        std::printf("%s: kills that left a temporary file: %d of 300\n", fall.name, reste);
        fs::permissions(ordner.Pfad(), fs::perms::owner_all);
    }
}

} // namespace
