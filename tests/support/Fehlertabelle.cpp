/*
 * Runs one save per fault case on the same folder and compares the folder's state before and after
 * each attempt.
 */
#include "Fehlertabelle.h"

#include "Datendatei.h"
#include "Systemfehler.h"
#include "TestHilfen.h"

#include <gtest/gtest.h>

namespace kapsolin::test {

void FehlschlaegeLassenAllesWieEsWar(const std::string& pfad, std::span<const Fehlerfall> faelle,
                                     const GespeicherteWerte& werte, std::string_view heute) {
    const fs::path ordner = AusUtf8(pfad).parent_path();
    for (const Fehlerfall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        const auto vorher = Bestand(ordner);
        DateiErgebnis ergebnis;
        {
            // The inner block puts the former calls back before the folder is examined again, so
            // the fault reaches only the save.
            const AufrufeErsetzt fehler(fall.aufrufe);
            ergebnis = DatenSpeichern(pfad, werte, heute);
        }
        EXPECT_EQ(ergebnis.Status, DateiStatus::Fehler);
        EXPECT_EQ(ergebnis.Grund, fall.grund);
        EXPECT_EQ(Bestand(ordner), vorher);
    }
}

} // namespace kapsolin::test
