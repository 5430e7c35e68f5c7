// A save killed at any moment leaves the old or the new file, never a mix or nothing.

#include "Datendatei.h"
#include "TestHilfen.h"

#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace kapsolin;
using namespace kapsolin::test;

namespace {

std::string Inhalt(char zeichen, std::size_t laenge, const char* dosis, const char* vorrat) {
    GespeicherteWerte werte;
    for (GespeicherteZeile& zeile : werte.Zeilen) {
        zeile = {std::string(laenge, zeichen), dosis, vorrat};
    }
    return Dateiinhalt(werte, "01.01.2026");
}

TEST(DatenSpeichernAbbruch, killedAtRandomMomentsLeavesOldOrNewContent) {
    const std::string a = Inhalt('a', 20000, "1 tgl.", "1");
    const std::string b = Inhalt('b', 10000, "2 tgl.", "2");
    // In memory, where a flush costs nothing: a kill cannot end a process inside a flush to a
    // real disk, so there each kill would wait for one.
    const TestOrdner ordner(fs::is_directory("/dev/shm") ? fs::path("/dev/shm")
                                                         : fs::temp_directory_path());
    const std::string pfad = ordner.Datei("Kapsolin.ini");
    DateiSchreiben(pfad, a);

    const unsigned saat = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(saat));
    std::mt19937 zufall(saat);
    std::uniform_int_distribution<int> wartezeit(0, 3000);
    int reste = 0;
    for (int abbruch = 0; abbruch < 300; ++abbruch) {
        int leitung[2];
        ASSERT_EQ(::pipe(leitung), 0);
        const pid_t kind = ::fork();
        ASSERT_GE(kind, 0);
        if (kind == 0) {
            ::dup2(leitung[1], STDOUT_FILENO);
            ::execl(KAPSOLIN_SPEICHERSCHLEIFE, KAPSOLIN_SPEICHERSCHLEIFE, pfad.c_str(), nullptr);
            ::_exit(127);
        }
        ::close(leitung[1]);
        // The kill must fall into the saving, not into the start of the process.
        char bereit = 0;
        ASSERT_EQ(::read(leitung[0], &bereit, 1), 1);
        ::close(leitung[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(wartezeit(zufall)));
        ::kill(kind, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(kind, &status, 0), kind);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving loop ended by itself: " << status;

        const std::string inhalt = DateiLesen(pfad);
        ASSERT_TRUE(inhalt == a || inhalt == b)
            << "after kill " << abbruch << ": " << inhalt.size() << " bytes of neither content";
        // A kill between creating and renaming the temporary file leaves it behind; the program
        // never deletes files it did not make in this run, so the test reports and removes them.
        for (const auto& eintrag : fs::directory_iterator(ordner.Pfad())) {
            if (eintrag.path().filename() != "Kapsolin.ini") {
                ++reste;
                fs::remove(eintrag.path());
            }
        }
    }
    std::printf("leftover temporary files after 300 kills: %d\n", reste);
    RecordProperty("LeftoverTemporaryFiles", reste);
}

} // namespace
