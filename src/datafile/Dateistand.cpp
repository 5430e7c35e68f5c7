/*
 * Compares the file at a path with the state a window remembers, so that a save can stop before it
 * overwrites another program's change. The file is read block by block up to its first Ctrl-Z; a
 * failed read, a deletion and a change are then told apart in that order.
 */
#include "Dateistand.h"

#include "BlockweiseLesen.h"
#include "Datenpfad.h"

namespace kapsolin {

namespace {

std::string Seitdem() {
    return std::string(IniName) +
           " wurde seit dem Öffnen oder letzten Speichern von einem anderen ";
}

} // namespace

DateiErgebnis DateistandPruefen(const std::string& pfad, const Dateistand* erwartet) {
    if (erwartet == nullptr) {
        return {};
    }
    std::string jetzt;
    bool ende = false;
    const DateiErgebnis gelesen = BlockweiseLesen(pfad, [&](std::string_view block) {
        const std::string_view daten = Datenteil(block);
        jetzt += daten;
        ende = daten.size() < block.size();
        // More than was expected is a change already: no need to read on.
        return !ende && jetzt.size() <= erwartet->Daten.size();
    });
    if (gelesen.Status == DateiStatus::Fehler) {
        return gelesen;
    }
    const bool vorhanden = gelesen.Status != DateiStatus::NichtVorhanden;
    // Comes before the test below, which would report a missing file as changed.
    if (erwartet->Vorhanden && !vorhanden) {
        return {DateiStatus::Geloescht, Seitdem() + "Programm gelöscht."};
    }
    // With 100 bytes expected, a block that brings 101 stops the reading and differs here; a file
    // created since differs even when empty.
    if (vorhanden != erwartet->Vorhanden || jetzt != Datenteil(erwartet->Daten)) {
        return AnderswoGeaendert();
    }
    return {};
}

DateiErgebnis AnderswoGeaendert() {
    return {DateiStatus::Geaendert, Seitdem() + "Programm geändert."};
}

} // namespace kapsolin
