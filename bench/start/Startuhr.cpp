// Starts a program and measures the time from its start to the first opening or reading of
// Kapsolin.ini in its folder, seen through inotify, and the processor time its threads had used
// by then; after a pause in which the program finishes its start, its peak memory (VmHWM). Ends
// the program and prints "MILLISEKUNDEN CPU_MILLISEKUNDEN KILOBYTE". The processor time hardly
// depends on what else runs on the machine; the wall time does.
//
// Usage: kapsolin_startuhr ORDNER PAUSE_MS PROGRAMM [ARGUMENTE...]
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <poll.h>
#include <string>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Uhr = std::chrono::steady_clock;

constexpr int FristMs = 30000;

int Abbruch(const std::string& grund) {
    std::cerr << "kapsolin_startuhr: " << grund << '\n';
    return 1;
}

// The peak resident memory in kB, or -1 where the process is gone.
long SpitzenSpeicher(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string zeile;
    while (std::getline(status, zeile)) {
        if (zeile.rfind("VmHWM:", 0) == 0) {
            return std::stol(zeile.substr(6));
        }
    }
    return -1;
}

// The processor time of the live threads in ms, from the scheduler's nanosecond count.
double ProzessorZeit(pid_t pid) {
    double summe = 0;
    std::error_code fehler;
    for (const auto& faden :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", fehler)) {
        std::ifstream schedstat(faden.path() / "schedstat");
        double nanosekunden = 0;
        if (schedstat >> nanosekunden) {
            summe += nanosekunden;
        }
    }
    return summe / 1e6;
}

void Beenden(pid_t pid) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// Waits for an event on Kapsolin.ini; false when the program ends first (then it is reaped and
// `beendet` is set) or the time is up.
bool DateiZugriffAbwarten(int wache, pid_t pid, bool& beendet) {
    alignas(inotify_event) char puffer[4096];
    const auto ende = Uhr::now() + std::chrono::milliseconds(FristMs);
    while (Uhr::now() < ende) {
        pollfd abfrage{wache, POLLIN, 0};
        if (poll(&abfrage, 1, 50) > 0) {
            const ssize_t gelesen = read(wache, puffer, sizeof puffer);
            for (ssize_t i = 0; i < gelesen;) {
                const auto* ereignis = reinterpret_cast<const inotify_event*>(puffer + i);
                if (ereignis->len > 0 && std::strcmp(ereignis->name, "Kapsolin.ini") == 0) {
                    return true;
                }
                i += static_cast<ssize_t>(sizeof(inotify_event) + ereignis->len);
            }
        }
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            beendet = true;
            return false;
        }
    }
    return false;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 4) {
        return Abbruch("Aufruf: kapsolin_startuhr ORDNER PAUSE_MS PROGRAMM [ARGUMENTE...]");
    }
    const int pauseMs = std::stoi(argv[2]);
    const int wache = inotify_init1(IN_CLOEXEC);
    if (wache < 0 || inotify_add_watch(wache, argv[1], IN_OPEN | IN_ACCESS) < 0) {
        return Abbruch(std::string("inotify: ") + std::strerror(errno));
    }

    const Uhr::time_point beginn = Uhr::now();
    const pid_t pid = fork();
    if (pid < 0) {
        return Abbruch(std::string("fork: ") + std::strerror(errno));
    }
    if (pid == 0) {
        execv(argv[3], argv + 3);
        std::perror("execv");
        _exit(127);
    }
    bool beendet = false;
    if (!DateiZugriffAbwarten(wache, pid, beendet)) {
        if (!beendet) {
            Beenden(pid);
        }
        return Abbruch("das Programm liest Kapsolin.ini nicht");
    }
    const auto dauer = std::chrono::duration<double, std::milli>(Uhr::now() - beginn).count();
    const double prozessor = ProzessorZeit(pid);

    std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
    const long spitze = SpitzenSpeicher(pid);
    Beenden(pid);
    if (spitze < 0) {
        return Abbruch("das Programm endete vor der Messung des Speichers");
    }
    std::printf("%.2f %.2f %ld\n", dauer, prozessor, spitze);
    return 0;
}
