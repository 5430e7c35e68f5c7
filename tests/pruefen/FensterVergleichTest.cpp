/*
 * Writes each shared data case to the ini file, evaluates it directly through DatenLaden and
 * Pruefen, then starts the window on it and compares both results row by row. The window is closed
 * at the end of each case, so the next one starts from its own file.
 */
#include "Datendatei.h"
#include "Datenfaelle.h"
#include "Fenster.h"
#include "Pruefung.h"

// The companion and the window read the same file on the same day: every named row must show
// the same figures in both, and the same days since saving.
TEST_F(FensterTest, companionShowsForEveryRowWhatTheWindowShowsAtStart) {
    for (const kapsolin::test::Datenfall& fall : kapsolin::test::Datenfaelle) {
        SCOPED_TRACE(fall.name);
        DateiSchreiben(fall.inhalt);
        kapsolin::GespeicherteWerte werte;
        ASSERT_TRUE(kapsolin::DatenLaden(IniPfad().toStdString(), werte).Erledigt());
        const kapsolin::pruefen::Pruefergebnis pruefung =
            kapsolin::pruefen::Pruefen(werte, m_heute);
        Starten();

        std::size_t n = 0;
        for (int i = 1; i <= kapsolin::AnzahlZeilen; ++i) {
            // The companion's list skips unnamed rows, so n runs apart from i: with only rows 1
            // and 3 named, row 3 is compared with Zeilen[1].
            if (Name(i)->text().isEmpty()) {
                continue;
            }
            SCOPED_TRACE(i);
            ASSERT_LT(n, pruefung.Zeilen.size());
            const kapsolin::pruefen::PruefZeile& zeile = pruefung.Zeilen[n++];
            EXPECT_EQ(Name(i)->text().toStdString(), zeile.Name);
            EXPECT_EQ(GewaehlteDosis(i).toStdString(), zeile.Dosis);
            EXPECT_EQ(Vorrat(i)->text().toStdString(), zeile.Vorrat);
            EXPECT_EQ(Tage(i)->text().toStdString(), zeile.Tage);
            EXPECT_EQ(Datum(i)->text().toStdString(), zeile.Datum);
            EXPECT_EQ(Licht(i)->Fuellfarbe(), zeile.Licht);
        }
        // Catches rows the companion lists beyond those the window names.
        EXPECT_EQ(n, pruefung.Zeilen.size());
        EXPECT_EQ(Label("Label_Tage")->text().toStdString(),
                  std::to_string(pruefung.TageVergangen));
        Beenden();
    }
}
