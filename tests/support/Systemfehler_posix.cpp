/*
 * Builds system-call tables and process conditions that let tests provoke file errors on POSIX.
 * The functions returning Systemaufrufe start from EchteAufrufe() and replace a single entry; the
 * replacement holds its state in a shared_ptr, so copies of the table share it. The two classes
 * change the process in the constructor and restore it in the destructor, so they belong in a
 * scope around the code under test. AlsGruppenmitglied works in a forked child instead, because
 * its change of user cannot be undone.
 */
#include "Systemfehler.h"

#include <cerrno>
#include <csignal>
#include <grp.h>
#include <gtest/gtest.h>
#include <memory>
#include <sys/fsuid.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kapsolin::test {

namespace {

constexpr uid_t Niemand = 65534;

} // namespace

Systemaufrufe LesenUnterbrochen() {
    Systemaufrufe aufrufe = EchteAufrufe();
    auto unterbrochen = std::make_shared<bool>(false);
    // The flag is shared by copies of this function: the first read through any of them fails with
    // EINTR, later ones reach the file.
    aufrufe.Lesen = [unterbrochen](int datei, void* puffer, size_t anzahl) -> ssize_t {
        if (!*unterbrochen) {
            *unterbrochen = true;
            errno = EINTR;
            return -1;
        }
        return ::read(datei, puffer, anzahl);
    };
    return aufrufe;
}

Systemaufrufe LesenGezaehlt(std::shared_ptr<std::size_t> gelesen) {
    Systemaufrufe aufrufe = EchteAufrufe();
    aufrufe.Lesen = [gelesen](int datei, void* puffer, size_t anzahl) {
        const ssize_t anzahlEcht = ::read(datei, puffer, anzahl);
        if (anzahlEcht > 0) {
            *gelesen += static_cast<std::size_t>(anzahlEcht);
        }
        return anzahlEcht;
    };
    return aufrufe;
}

Systemaufrufe FlushesAufzeichnen(std::shared_ptr<std::vector<std::string>> pfade) {
    Systemaufrufe aufrufe = EchteAufrufe();
    aufrufe.AufDatentraeger = [pfade](int datei) {
        std::error_code fehler;
        // Asks /proc for the path before the fsync, so fsync's errno reaches the caller untouched.
        // A failed lookup records an empty path.
        pfade->push_back(
            std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(datei), fehler));
        return ::fsync(datei);
    };
    return aufrufe;
}

// SIGXFSZ is ignored before the limit drops; otherwise a write beyond it would kill the process
// instead of failing with EFBIG. Lowering the soft limit alone lets the destructor raise it again
// without privileges.
DateigroessenGrenze::DateigroessenGrenze(rlim_t grenze) {
    m_aktiv = getrlimit(RLIMIT_FSIZE, &m_vorher) == 0;
    m_vorherigeBehandlung = std::signal(SIGXFSZ, SIG_IGN);
    rlimit neu = m_vorher;
    neu.rlim_cur = grenze;
    m_aktiv = m_aktiv && setrlimit(RLIMIT_FSIZE, &neu) == 0;
}

DateigroessenGrenze::~DateigroessenGrenze() {
    if (m_aktiv) {
        setrlimit(RLIMIT_FSIZE, &m_vorher);
    }
    std::signal(SIGXFSZ, m_vorherigeBehandlung);
}

AlsGewoehnlicherBenutzer::AlsGewoehnlicherBenutzer(const std::filesystem::path& ordner) {
    if (::geteuid() != 0) {
        return;
    }
    if (::chown(ordner.c_str(), Niemand, Niemand) != 0) {
        ADD_FAILURE() << "chown failed for " << ordner;
        return;
    }
    // Leaving uid 0 for the file-system id also drops the capability to override permissions.
    ::setfsuid(Niemand);
    ::setfsgid(Niemand);
    m_gewechselt = true;
}

AlsGewoehnlicherBenutzer::~AlsGewoehnlicherBenutzer() {
    if (m_gewechselt) {
        ::setfsuid(0);
        ::setfsgid(0);
    }
}

int AlsGruppenmitglied(gid_t gruppe, const std::function<int()>& tun) {
    const pid_t kind = ::fork();
    if (kind < 0) {
        return -1;
    }
    if (kind == 0) {
        const gid_t gruppen[] = {gruppe};
        // The order matters: after setuid the process may no longer change its groups. The child
        // leaves through _exit, so it runs none of the parent's exit handlers.
        if (::setgroups(1, gruppen) != 0 || ::setgid(Niemand) != 0 || ::setuid(Niemand) != 0) {
            ::_exit(126);
        }
        ::_exit(tun());
    }
    int status = 0;
    if (::waitpid(kind, &status, 0) != kind || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

} // namespace kapsolin::test
