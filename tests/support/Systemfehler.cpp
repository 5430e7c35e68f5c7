#include "Systemfehler.h"

#include <algorithm>
#include <functional>
#include <memory>

namespace kapsolin::test {

namespace {

// A read or write call that passes `bytes` bytes in all through the real call and then fails with
// `fehlernummer`; the call that reaches the limit comes back short.
template <typename Puffer>
std::function<ssize_t(Dateigriff, Puffer, size_t)>
NachBytesBrechen(std::size_t bytes, int fehlernummer,
                 std::function<ssize_t(Dateigriff, Puffer, size_t)> echt) {
    auto rest = std::make_shared<std::size_t>(bytes);
    return [rest, fehlernummer, echt](Dateigriff datei, Puffer puffer, size_t anzahl) -> ssize_t {
        if (*rest == 0) {
            FehlerSetzen(fehlernummer);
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
    aufrufe.Schreiben = NachBytesBrechen<const void*>(bytes, fehlernummer, aufrufe.Schreiben);
    return aufrufe;
}

Systemaufrufe FlushBricht(int nummer, int fehlernummer) {
    Systemaufrufe aufrufe = EchteAufrufe();
    auto zaehler = std::make_shared<int>(0);
    aufrufe.AufDatentraeger = [zaehler, nummer, fehlernummer,
                               echt = aufrufe.AufDatentraeger](Dateigriff datei) {
        if (++*zaehler == nummer) {
            FehlerSetzen(fehlernummer);
            return -1;
        }
        return echt(datei);
    };
    return aufrufe;
}

Systemaufrufe UmbenennenBricht(int fehlernummer) {
    Systemaufrufe aufrufe = EchteAufrufe();
    aufrufe.Umbenennen = [fehlernummer](const char*, const char*) {
        FehlerSetzen(fehlernummer);
        return -1;
    };
    return aufrufe;
}

Systemaufrufe LesenBricht(std::size_t bytes, int fehlernummer) {
    Systemaufrufe aufrufe = EchteAufrufe();
    aufrufe.Lesen = NachBytesBrechen<void*>(bytes, fehlernummer, aufrufe.Lesen);
    return aufrufe;
}

} // namespace kapsolin::test
