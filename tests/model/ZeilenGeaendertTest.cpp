/*
 * Checks when shown rows count as changed against saved ones. Name and stock are compared as exact
 * text, a dose by its place in the list, so a saved dose that the list does not know equals a
 * shown DosisWaehlen.
 */
#include "ZeilenGeaendert.h"

#include "Dosis.h"

#include <gtest/gtest.h>

using namespace kapsolin;

TEST(ZeilenGeaendert, comparesNameAndStockAsTextAndDosesByTheirPlaceInTheList) {
    const std::string waehlen(DosisWaehlen);
    const struct {
        const char* fall;
        GespeicherteZeile angezeigt, gespeichert;
        int zeile; // the row that differs, the others being equal
        bool geaendert;
    } faelle[] = {
        {"same row", {"Ramipril", "1 tgl.", "20"}, {"Ramipril", "1 tgl.", "20"}, 1, false},
        {"another name", {"Ramipril ", "1 tgl.", "20"}, {"Ramipril", "1 tgl.", "20"}, 4, true},
        {"stock typed alike but not the same",
         {"A", "1 tgl.", "020"},
         {"A", "1 tgl.", "20"},
         10,
         true},
        {"another dose", {"A", "2 tgl.", "20"}, {"A", "1 tgl.", "20"}, 1, true},
        {"unknown saved dose shown as wählen",
         {"A", waehlen, "20"},
         {"A", "1 Tgl.", "20"},
         3,
         false},
        {"empty dose shown as wählen", {"", waehlen, ""}, {"", "", ""}, 2, false},
        {"a dose picked in an unnamed row", {"", "1 tgl.", ""}, {"", "", ""}, 7, true},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.fall);
        std::array<GespeicherteZeile, AnzahlZeilen> angezeigt{};
        std::array<GespeicherteZeile, AnzahlZeilen> gespeichert{};
        // The table counts rows from 1, the arrays from 0: zeile 10 goes to index 9. Both sides
        // use the same index, since a row filled on one side only would differ from an empty one.
        angezeigt[static_cast<std::size_t>(fall.zeile - 1)] = fall.angezeigt;
        gespeichert[static_cast<std::size_t>(fall.zeile - 1)] = fall.gespeichert;
        EXPECT_EQ(ZeilenGeaendert(angezeigt, gespeichert), fall.geaendert);
    }
}
