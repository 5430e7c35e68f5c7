#include "Systemaufrufe.h"

#include "Dateisystem.h"

#include <utility>

namespace kapsolin {

namespace {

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

} // namespace kapsolin
