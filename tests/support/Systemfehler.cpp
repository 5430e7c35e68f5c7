/*
 * Builds sets of system calls that start as the real ones and have some calls replaced, to fail,
 * to run a change at a chosen moment or to log. Wrappers that pass a call on hold their own copy
 * of the real one. Counters and pending changes sit behind a shared_ptr, so copies of a set go on
 * from the same state. That state does not start over by itself: a second run from the beginning
 * needs a new set.
 */
#include "Systemfehler.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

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
        // With a limit of 10 and writes of 8 bytes, the first passes 8, the second is cut to 2 and
        // the third fails. The limit counts over all files together, not per file.
        const ssize_t anzahlEcht = echt(datei, puffer, std::min(anzahl, *rest));
        // A failed call returns -1, which cast to size_t would spoil the remainder; it uses up
        // nothing.
        if (anzahlEcht > 0) {
            *rest -= static_cast<std::size_t>(anzahlEcht);
        }
        return anzahlEcht;
    };
}

} // namespace

Systemaufrufe SchreibenBricht(std::size_t bytes, int fehlernummer) {
    Systemaufrufe aufrufe = EchteAufrufe();
    // The real call is copied into the wrapper before the field is overwritten, so the wrapper
    // does not end up calling itself.
    aufrufe.Schreiben = NachBytesBrechen<const void*>(bytes, fehlernummer, aufrufe.Schreiben);
    return aufrufe;
}

Systemaufrufe FlushBricht(int nummer, int fehlernummer) {
    Systemaufrufe aufrufe = EchteAufrufe();
    auto zaehler = std::make_shared<int>(0);
    aufrufe.AufDatentraeger = [zaehler, nummer, fehlernummer,
                               echt = aufrufe.AufDatentraeger](Dateigriff datei) {
        // Counts flushes of whatever file. The comparison is for equality, so flushes after the
        // failing one are real again.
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
    // With the rename alone failing, a swap could still replace the file.
    aufrufe.Tauschen = aufrufe.Umbenennen;
    return aufrufe;
}

Systemaufrufe LesenBricht(std::size_t bytes, int fehlernummer) {
    Systemaufrufe aufrufe = EchteAufrufe();
    aufrufe.Lesen = NachBytesBrechen<void*>(bytes, fehlernummer, aufrufe.Lesen);
    return aufrufe;
}

Systemaufrufe TauschenBricht(int fehlernummer) {
    Systemaufrufe aufrufe = EchteAufrufe();
    aufrufe.Tauschen = [fehlernummer](const char*, const char*) {
        FehlerSetzen(fehlernummer);
        return -1;
    };
    return aufrufe;
}

Systemaufrufe VorDemErsetzen(std::function<void()> aenderung) {
    Systemaufrufe aufrufe = EchteAufrufe();
    auto offen = std::make_shared<std::function<void()>>(std::move(aenderung));
    const auto davor = [offen](auto echt) {
        return [offen, echt](const char* von, const char* nach) {
            if (*offen) {
                // The function is taken out before it runs, so a rename or swap made within the
                // change itself does not start it again. Both wrappers share `offen`: whichever
                // call comes first uses it up.
                std::exchange(*offen, nullptr)();
            }
            return echt(von, nach);
        };
    };
    aufrufe.Umbenennen = davor(aufrufe.Umbenennen);
    aufrufe.Tauschen = davor(aufrufe.Tauschen);
    return aufrufe;
}

Systemaufrufe NachDemTauschen(std::function<void(const std::string& alt)> aenderung) {
    Systemaufrufe aufrufe = EchteAufrufe();
    auto offen = std::make_shared<std::function<void(const std::string&)>>(std::move(aenderung));
    aufrufe.Tauschen = [offen, echt = aufrufe.Tauschen](const char* von, const char* nach) {
        const int ergebnis = echt(von, nach);
        // A failed swap has moved nothing, so the change stays pending for the next one that
        // succeeds.
        if (ergebnis == 0 && *offen) {
            // After the swap the old file lies where the new one was, at `von`.
            std::exchange(*offen, nullptr)(von);
        }
        return ergebnis;
    };
    return aufrufe;
}

Systemaufrufe VorDemPositionieren(int nummer, std::function<void()> aenderung) {
    Systemaufrufe aufrufe = EchteAufrufe();
    auto zaehler = std::make_shared<int>(0);
    auto offen = std::make_shared<std::function<void()>>(std::move(aenderung));
    aufrufe.Positionieren = [zaehler, nummer, offen,
                             echt = aufrufe.Positionieren](Dateigriff datei, std::uint64_t stelle) {
        // Testing `offen` matters because calling an empty std::function throws.
        if (++*zaehler == nummer && *offen) {
            std::exchange(*offen, nullptr)();
        }
        return echt(datei, stelle);
    };
    return aufrufe;
}

// The letter is added before the real call, so a failing call is logged too. A write, a flush and
// a rename give "SFU"; a write finished in two calls gives two 'S'.
Systemaufrufe SchritteAufzeichnen(std::shared_ptr<std::string> schritte) {
    Systemaufrufe aufrufe = EchteAufrufe();
    aufrufe.Schreiben = [schritte, echt = aufrufe.Schreiben](Dateigriff datei, const void* daten,
                                                             size_t anzahl) {
        *schritte += 'S';
        return echt(datei, daten, anzahl);
    };
    aufrufe.AufDatentraeger = [schritte, echt = aufrufe.AufDatentraeger](Dateigriff datei) {
        *schritte += 'F';
        return echt(datei);
    };
    aufrufe.Kuerzen = [schritte, echt = aufrufe.Kuerzen](Dateigriff datei, std::uint64_t laenge) {
        *schritte += 'K';
        return echt(datei, laenge);
    };
    aufrufe.Umbenennen = [schritte, echt = aufrufe.Umbenennen](const char* von, const char* nach) {
        *schritte += 'U';
        return echt(von, nach);
    };
    aufrufe.Tauschen = [schritte, echt = aufrufe.Tauschen](const char* von, const char* nach) {
        *schritte += 'T';
        return echt(von, nach);
    };
    return aufrufe;
}

} // namespace kapsolin::test
