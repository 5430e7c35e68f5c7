#include "BlockweiseLesen.h"

#include "Dateisystem.h"
#include "Systemaufrufe.h"

#include <memory>

namespace kapsolin {

namespace {

DateiErgebnis Fehlschlag(int fehlernummer) {
    return {DateiStatus::Fehler, Fehlergrund(fehlernummer)};
}

} // namespace

DateiErgebnis BlockweiseLesen(const std::string& pfad,
                              const std::function<bool(std::string_view)>& verarbeite) {
    const Dateideskriptor datei = ZumLesenOeffnen(pfad);
    if (!datei.Offen()) {
        // Only a missing file (or a link to one) is no data yet; every other failure hides a
        // file that a save would destroy.
        const int fehler = LetzterFehler();
        return FehltDatei(fehler) ? DateiErgebnis{DateiStatus::NichtVorhanden, Fehlergrund(fehler)}
                                  : Fehlschlag(fehler);
    }
    Dateiinfo info;
    if (!Untersuchen(datei.Griff(), info)) {
        return Fehlschlag(LetzterFehler());
    }
    if (info.Art == Dateiart::Ordner) {
        return {DateiStatus::Fehler, IstEinOrdner()};
    }
    // A device such as /dev/zero never ends.
    if (info.Art != Dateiart::Regulaer) {
        return {DateiStatus::Fehler, KeineNormaleDatei()};
    }

    if (info.Groesse > GroessteDatei) {
        return {DateiStatus::Fehler, ZuGrossZumLesen()};
    }
    // Written in place, the file holds the old and the new list for a moment: a read across that
    // moment would take a mix of both. The save holds its lock throughout.
    const Zugriffssperre sperre(datei.Griff(), false);
    if (!sperre.Frei()) {
        return Fehlschlag(LetzterFehler());
    }

    const auto puffer = std::make_unique_for_overwrite<char[]>(LeseBlockGroesse);
    std::size_t gesamt = 0;
    while (true) {
        const ssize_t gelesen = Aufrufe().Lesen(datei.Griff(), puffer.get(), LeseBlockGroesse);
        if (gelesen < 0) {
            if (Unterbrochen(LetzterFehler())) {
                continue;
            }
            return Fehlschlag(LetzterFehler());
        }
        gesamt += static_cast<std::size_t>(gelesen);
        if (gesamt > GroessteDatei) {
            return {DateiStatus::Fehler, ZuGrossZumLesen()};
        }
        if (gelesen == 0 ||
            !verarbeite(std::string_view(puffer.get(), static_cast<std::size_t>(gelesen)))) {
            return {};
        }
    }
}

} // namespace kapsolin
