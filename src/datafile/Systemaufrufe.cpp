#include "Systemaufrufe.h"

#include "Dateisystem.h"

#include <chrono>
#include <thread>
#include <utility>

namespace kapsolin {

namespace {

// An in-place save of the largest list on a slow medium (four flushes) takes about a second; a
// reader takes a few milliseconds. Whoever holds the lock longer is not one of the program's own.
constexpr int SperrVersuche = 300;
constexpr auto SperrPause = std::chrono::milliseconds(10);

Systemaufrufe& Aktuell() {
    static Systemaufrufe aufrufe = EchteAufrufe();
    return aufrufe;
}

} // namespace

const Systemaufrufe& Aufrufe() {
    return Aktuell();
}

Systemaufrufe AufrufeSetzen(Systemaufrufe aufrufe) {
    std::swap(Aktuell(), aufrufe);
    return aufrufe;
}

// Writes every byte, going on after a short count; a full disk often shows only on the write
// after one that was cut short.
bool AllesSchreiben(Dateigriff datei, std::string_view inhalt) {
    for (std::size_t geschrieben = 0; geschrieben < inhalt.size();) {
        const ssize_t anzahl =
            Aufrufe().Schreiben(datei, inhalt.data() + geschrieben, inhalt.size() - geschrieben);
        if (anzahl < 0 && Unterbrochen(LetzterFehler())) {
            continue;
        }
        if (anzahl <= 0) {
            if (anzahl == 0) {
                FehlerSetzen(KeinPlatz());
            }
            return false;
        }
        geschrieben += static_cast<std::size_t>(anzahl);
    }
    return true;
}

bool Flushen(Dateigriff datei) {
    return Aufrufe().AufDatentraeger(datei) == 0;
}

Zugriffssperre::Zugriffssperre(Dateigriff datei, bool exklusiv) : m_datei(datei) {
    for (int versuch = 1;; ++versuch) {
        if (Aufrufe().Sperren(datei, exklusiv) == 0) {
            m_gehalten = true;
            return;
        }
        const int fehler = LetzterFehler();
        if (Unterbrochen(fehler)) {
            continue;
        }
        // A file system without such locks (some network shares) cannot keep readers out.
        if (!AndersGesperrt(fehler)) {
            return;
        }
        if (versuch == SperrVersuche) {
            m_frei = false;
            FehlerSetzen(fehler);
            return;
        }
        std::this_thread::sleep_for(SperrPause);
    }
}

Zugriffssperre::~Zugriffssperre() {
    // Windows may release a closed file's locks only later: released here, it is free at once.
    if (m_gehalten) {
        Aufrufe().Entsperren(m_datei);
    }
}

} // namespace kapsolin
