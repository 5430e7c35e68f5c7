#pragma once

// Faults of the operating system for the data-file code: replaced system calls, a lowered
// file-size limit, and file access as an ordinary user.

#include "Systemaufrufe.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#ifndef _WIN32
#include <sys/resource.h>
#endif

namespace kapsolin::test {

// Puts the changed calls in place while it lives; the calls not changed stay real.
class AufrufeErsetzt {
public:
    explicit AufrufeErsetzt(Systemaufrufe aufrufe) : m_vorher(AufrufeSetzen(std::move(aufrufe))) {}
    ~AufrufeErsetzt() { AufrufeSetzen(std::move(m_vorher)); }
    AufrufeErsetzt(const AufrufeErsetzt&) = delete;
    AufrufeErsetzt& operator=(const AufrufeErsetzt&) = delete;

private:
    Systemaufrufe m_vorher;
};

// Writing that takes `bytes` bytes in all and then fails with `fehlernummer`, as a disk that fills
// up: the byte that does not fit makes its write short, the next write fails.
Systemaufrufe SchreibenBricht(std::size_t bytes, int fehlernummer);

// The `nummer`-th flush to disk (counted from 1) fails with `fehlernummer`; the others are real.
Systemaufrufe FlushBricht(int nummer, int fehlernummer);

// Replacing the file fails with `fehlernummer`: the rename and the swap alike.
Systemaufrufe UmbenennenBricht(int fehlernummer);

// Reading hands out `bytes` bytes of the file and then fails with `fehlernummer`.
Systemaufrufe LesenBricht(std::size_t bytes, int fehlernummer);

// Swapping two files fails with `fehlernummer`, as on a file system that cannot.
Systemaufrufe TauschenBricht(int fehlernummer);

// Another program's change that lands just before the writer replaces the file: `aenderung` runs
// once, right before the first rename or swap.
Systemaufrufe VorDemErsetzen(std::function<void()> aenderung);

// A change that lands on the old file just after the writer swapped it away: `aenderung` runs
// once, after the first swap, with the path where the old file now lies.
Systemaufrufe NachDemTauschen(std::function<void(const std::string& alt)> aenderung);

// Another program's change that lands at a given moment of a save in place: `aenderung` runs once,
// right before the `nummer`-th (counted from 1) setting of a file's position.
Systemaufrufe VorDemPositionieren(int nummer, std::function<void()> aenderung);

// Every write ('S'), flush ('F'), shortening ('K'), rename ('U') and swap ('T') in `schritte`, in
// the order the writer makes them; the calls stay real.
Systemaufrufe SchritteAufzeichnen(std::shared_ptr<std::string> schritte);

#ifndef _WIN32
// Reading fails once with EINTR, as a signal arriving during the first read; then it is real.
Systemaufrufe LesenUnterbrochen();

// Reading is real and adds the bytes it hands out to `gelesen`.
Systemaufrufe LesenGezaehlt(std::shared_ptr<std::size_t> gelesen);

// Flushing is real and records the path of every folder or file it flushes.
Systemaufrufe FlushesAufzeichnen(std::shared_ptr<std::vector<std::string>> pfade);

// Lowers the file-size limit of the whole process while it lives; writes past it fail with EFBIG
// instead of the process being killed by SIGXFSZ.
class DateigroessenGrenze {
public:
    explicit DateigroessenGrenze(rlim_t grenze);
    ~DateigroessenGrenze();
    DateigroessenGrenze(const DateigroessenGrenze&) = delete;
    DateigroessenGrenze& operator=(const DateigroessenGrenze&) = delete;

    bool Aktiv() const { return m_aktiv; }

private:
    rlimit m_vorher{};
    void (*m_vorherigeBehandlung)(int) = nullptr;
    bool m_aktiv = false;
};

// File permissions hold for this thread as for an ordinary user: root would read a file of mode
// 000. As root, the folder is handed to the user "nobody" and the thread's file-system user id
// switched to it until the object ends; for any other user nothing changes.
class AlsGewoehnlicherBenutzer {
public:
    explicit AlsGewoehnlicherBenutzer(const std::filesystem::path& ordner);
    ~AlsGewoehnlicherBenutzer();
    AlsGewoehnlicherBenutzer(const AlsGewoehnlicherBenutzer&) = delete;
    AlsGewoehnlicherBenutzer& operator=(const AlsGewoehnlicherBenutzer&) = delete;

private:
    bool m_gewechselt = false;
};

// Runs `tun` in a child process as the user "nobody" whose one further group is `gruppe`: an
// ordinary member of a group the test chose. Root only. The child's exit status, `tun`'s result;
// 126 where the switch of user failed, -1 where the child did not end normally.
int AlsGruppenmitglied(gid_t gruppe, const std::function<int()>& tun);

#endif

} // namespace kapsolin::test
