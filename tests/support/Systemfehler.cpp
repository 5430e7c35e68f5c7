#include "Systemfehler.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sys/fsuid.h>
#include <unistd.h>

namespace kapsolin::test {

namespace {

constexpr uid_t Niemand = 65534;

// A read or write call that passes `bytes` bytes in all through the real call and then fails with
// `fehlernummer`; the call that reaches the limit comes back short.
template <typename Puffer>
std::function<ssize_t(int, Puffer, size_t)> NachBytesBrechen(std::size_t bytes, int fehlernummer,
                                                             ssize_t (*echt)(int, Puffer, size_t)) {
    auto rest = std::make_shared<std::size_t>(bytes);
    return [rest, fehlernummer, echt](int datei, Puffer puffer, size_t anzahl) -> ssize_t {
        if (*rest == 0) {
            errno = fehlernummer;
            return -1;
        }
        const ssize_t anzahlEcht = echt(datei, puffer, std::min(anzahl, *rest));
        if (anzahlEcht > 0) {
            *rest -= static_cast<std::size_t>(anzahlEcht);
        }
        return anzahlEcht;
    };
}

} // namespace

Systemaufrufe SchreibenBricht(std::size_t bytes, int fehlernummer) {
    Systemaufrufe aufrufe = EchteAufrufe();
    aufrufe.Schreiben = NachBytesBrechen<const void*>(bytes, fehlernummer, ::write);
    return aufrufe;
}

Systemaufrufe FlushBricht(int nummer, int fehlernummer) {
    Systemaufrufe aufrufe = EchteAufrufe();
    auto zaehler = std::make_shared<int>(0);
    aufrufe.AufDatentraeger = [zaehler, nummer, fehlernummer](int datei) {
        if (++*zaehler == nummer) {
            errno = fehlernummer;
            return -1;
        }
        return ::fsync(datei);
    };
    return aufrufe;
}

Systemaufrufe UmbenennenBricht(int fehlernummer) {
    Systemaufrufe aufrufe = EchteAufrufe();
    aufrufe.Umbenennen = [fehlernummer](const char*, const char*) {
        errno = fehlernummer;
        return -1;
    };
    return aufrufe;
}

Systemaufrufe LesenBricht(std::size_t bytes, int fehlernummer) {
    Systemaufrufe aufrufe = EchteAufrufe();
    aufrufe.Lesen = NachBytesBrechen<void*>(bytes, fehlernummer, ::read);
    return aufrufe;
}

Systemaufrufe LesenUnterbrochen() {
    Systemaufrufe aufrufe = EchteAufrufe();
    auto unterbrochen = std::make_shared<bool>(false);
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
        pfade->push_back(
            std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(datei), fehler));
        return ::fsync(datei);
    };
    return aufrufe;
}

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

} // namespace kapsolin::test
