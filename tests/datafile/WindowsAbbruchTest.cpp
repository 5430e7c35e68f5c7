// A save ended at any moment by TerminateProcess leaves the old or the new list, never a mix or
// nothing.

#include "Datendatei.h"
#include "TestHilfen.h"

#include <chrono>
#include <gtest/gtest.h>
#include <random>
#include <thread>
#include <windows.h>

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

// The saving loop, started with its standard output on a pipe; it says "+" once it saves and
// once more after every save.
struct Kind {
    PROCESS_INFORMATION prozess{};
    HANDLE lesen = INVALID_HANDLE_VALUE;
};

bool Starten(const std::string& pfad, Kind& kind) {
    SECURITY_ATTRIBUTES erben{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE schreiben = INVALID_HANDLE_VALUE;
    if (!CreatePipe(&kind.lesen, &schreiben, &erben, 0)) {
        return false;
    }
    SetHandleInformation(kind.lesen, HANDLE_FLAG_INHERIT, 0);
    // The loop lies beside this test program.
    const fs::path programm = AusUtf8(ProgrammDatenordner()) / "kapsolin_speicherschleife.exe";
    std::wstring befehl =
        L"\"" + programm.wstring() + L"\" \"" + AusUtf8(pfad).wstring() + L"\" jede";
    STARTUPINFOW start{};
    start.cb = sizeof(start);
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdOutput = schreiben;
    start.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    start.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    const BOOL gestartet = CreateProcessW(nullptr, befehl.data(), nullptr, nullptr, TRUE, 0,
                                          nullptr, nullptr, &start, &kind.prozess);
    CloseHandle(schreiben);
    return gestartet != 0;
}

TEST(WindowsDatenSpeichernAbbruch, terminatedAtRandomMomentsLeavesOldOrNewContent) {
    const std::string a = Inhalt('a', 20000, "1 tgl.", "1");
    const std::string b = Inhalt('b', 10000, "2 tgl.", "2");
    const TestOrdner ordner;
    const std::string pfad = ordner.Datei("Kapsolin.ini");
    DateiSchreiben(pfad, a);

    const unsigned saat = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(saat));
    std::mt19937 zufall(saat);
    // The loop saves the first content, then the second, in turn. Waiting for one or two saves
    // to end and then for a random part of the next, the kills spread over the whole of a save
    // of either content, whatever a save takes under the emulator.
    std::uniform_int_distribution<int> fertigeSaves(1, 2);
    std::uniform_int_distribution<int> wartezeit(0, 5000);
    int neu = 0;
    for (int abbruch = 0; abbruch < 40; ++abbruch) {
        Kind kind;
        ASSERT_TRUE(Starten(pfad, kind)) << GetLastError();
        const int saves = fertigeSaves(zufall);
        char bereit = 0;
        DWORD gelesen = 0;
        for (int zeichen = 0; zeichen <= saves; ++zeichen) {
            ASSERT_TRUE(ReadFile(kind.lesen, &bereit, 1, &gelesen, nullptr) && gelesen == 1);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(wartezeit(zufall)));
        ASSERT_TRUE(TerminateProcess(kind.prozess.hProcess, 9));
        WaitForSingleObject(kind.prozess.hProcess, INFINITE);
        DWORD status = 0;
        GetExitCodeProcess(kind.prozess.hProcess, &status);
        CloseHandle(kind.prozess.hProcess);
        CloseHandle(kind.prozess.hThread);
        CloseHandle(kind.lesen);
        ASSERT_EQ(status, 9u) << "the saving loop ended by itself";

        const std::string inhalt = DateiLesen(pfad);
        ASSERT_TRUE(inhalt == a || inhalt == b)
            << "after kill " << abbruch << ": " << inhalt.size() << " bytes of neither content";
        neu += inhalt == b ? 1 : 0;
    }
    std::printf("kills that found the second content: %d of 40\n", neu);
    // Both outcomes occur: after one save the second content is being written, after two it
    // stands.
    EXPECT_GT(neu, 0);
    EXPECT_LT(neu, 40);
}

} // namespace
