// A window's session on its data file: what it read, what it wrote, and another program's
// changes in between.

#include "Datensitzung.h"

#include "Datendatei.h"
#include "TestHilfen.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>

using namespace kapsolin;
using namespace kapsolin::test;

namespace {

const std::string Gelesen = "LetztesDatum=01.02.2026\r\nMedikament1=Ramipril\r\nVorrat1=20\r\n";
const std::string VonAnderen = "LetztesDatum=01.02.2026\r\nMedikament1=Ramipril\r\nVorrat1=111\r\n";

GespeicherteWerte Getippt(const std::string& vorrat) {
    GespeicherteWerte werte;
    werte.Zeilen[0] = {"Ramipril", "1 tgl.", vorrat};
    return werte;
}

// What another program does to the file while the session holds it.
using Eingriff = std::function<void(const std::string& pfad)>;

void Schreibt(const std::string& pfad, const std::string& inhalt) {
    DateiSchreiben(AusUtf8(pfad), inhalt);
}

TEST(Datensitzung, aSaveAsksOnceAnotherProgramHasChangedCreatedOrDeletedTheFile) {
    const struct {
        const char* name;
        std::optional<std::string> amAnfang; // none: no file when the session reads
        bool zuvorGespeichert;               // the session saved once before the other program
        Eingriff anderer;
        DateiStatus status; // of the save that does not insist
    } faelle[] = {
        {"nobody else wrote", Gelesen, false, [](const std::string&) {}, DateiStatus::Erledigt},
        {"changed", Gelesen, false, [](const std::string& p) { Schreibt(p, VonAnderen); },
         DateiStatus::Geaendert},
        {"deleted", Gelesen, false, [](const std::string& p) { fs::remove(AusUtf8(p)); },
         DateiStatus::Geloescht},
        {"created where there was none", std::nullopt, false,
         [](const std::string& p) { Schreibt(p, VonAnderen); }, DateiStatus::Geaendert},
        {"still none", std::nullopt, false, [](const std::string&) {}, DateiStatus::Erledigt},
        {"written again with the same bytes", Gelesen, false,
         [](const std::string& p) { Schreibt(p, Gelesen); }, DateiStatus::Erledigt},
        {"changed only behind the end of the data", Gelesen, false,
         [](const std::string& p) { Schreibt(p, Gelesen + "\x1A" + "Rest"); },
         DateiStatus::Erledigt},
        {"changed after this session's own save", Gelesen, true,
         [](const std::string& p) { Schreibt(p, VonAnderen); }, DateiStatus::Geaendert},
        {"left alone after this session's own save", Gelesen, true, [](const std::string&) {},
         DateiStatus::Erledigt},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        const TestOrdner ordner;
        const std::string pfad = ordner.Datei("Kapsolin.ini");
        if (fall.amAnfang) {
            DateiSchreiben(AusUtf8(pfad), *fall.amAnfang);
        }
        Datensitzung sitzung(pfad, false);
        GespeicherteWerte werte;
        sitzung.Laden(werte);
        if (fall.zuvorGespeichert) {
            ASSERT_TRUE(sitzung.Speichern(Getippt("30"), "02.02.2026", false).Erledigt());
        }
        fall.anderer(pfad);
        const auto vorher = Bestand(ordner.Pfad());

        const DateiErgebnis ergebnis = sitzung.Speichern(Getippt("99"), "03.02.2026", false);
        if (fall.status == DateiStatus::Erledigt) {
            EXPECT_TRUE(ergebnis.Erledigt()) << ergebnis.Grund;
            EXPECT_EQ(DateiLesen(pfad), Dateiinhalt(Getippt("99"), "03.02.2026"));
            continue;
        }
        EXPECT_EQ(ergebnis.Status, fall.status);
        EXPECT_EQ(ergebnis.Grund, std::string("Kapsolin.ini wurde seit dem \xC3\x96"
                                              "ffnen oder letzten Speichern von einem anderen "
                                              "Programm ") +
                                      (fall.status == DateiStatus::Geloescht ? "gel\xC3\xB6scht."
                                                                             : "ge\xC3\xA4ndert."));
        EXPECT_EQ(Bestand(ordner.Pfad()), vorher);
        // Insisting writes; from then on the session compares with what it wrote.
        EXPECT_TRUE(sitzung.Speichern(Getippt("99"), "03.02.2026", true).Erledigt());
        EXPECT_EQ(DateiLesen(pfad), Dateiinhalt(Getippt("99"), "03.02.2026"));
        EXPECT_TRUE(sitzung.Speichern(Getippt("98"), "03.02.2026", false).Erledigt());
    }
}

// What could not be read must not be written over: the user never saw it.
TEST(Datensitzung, aFileUnreadableAtStartIsNeverWrittenOver) {
    const TestOrdner ordner;
    const std::string pfad = ordner.Datei("Kapsolin.ini");
    fs::create_directory(AusUtf8(pfad));
    Datensitzung sitzung(pfad, false);
    GespeicherteWerte werte;
    EXPECT_EQ(sitzung.Laden(werte).Status, DateiStatus::Fehler);
    EXPECT_TRUE(sitzung.Lesefehler());
    const auto vorher = Bestand(ordner.Pfad());
    for (const bool trotzAenderung : {false, true}) {
        const DateiErgebnis ergebnis =
            sitzung.Speichern(Getippt("99"), "03.02.2026", trotzAenderung);
        EXPECT_EQ(ergebnis.Status, DateiStatus::Fehler);
        EXPECT_EQ(ergebnis.Grund, "Kapsolin.ini konnte beim Start nicht gelesen werden");
    }
    EXPECT_EQ(Bestand(ordner.Pfad()), vorher);

    Datensitzung ohneDatei(ordner.Datei("Neu.ini"), false);
    EXPECT_EQ(ohneDatei.Laden(werte).Status, DateiStatus::NichtVorhanden);
    EXPECT_FALSE(ohneDatei.Lesefehler());
}

// The installed program's folder is made for the lock at the first start, so that a second start
// meets the lock before anything is saved.
TEST(Datensitzung, aMissingFolderIsMadeForTheLockAtTheFirstStart) {
    const TestOrdner ordner;
    const std::string pfad = ordner.Datei("Kapsolin/Kapsolin.ini");
    Datensitzung sitzung(pfad, true);
    EXPECT_EQ(sitzung.Sperren(), Sperrergebnis::Gesperrt);
    Datensitzung zweiterStart(pfad, true);
    EXPECT_EQ(zweiterStart.Sperren(), Sperrergebnis::BereitsGeoeffnet);
    GespeicherteWerte werte;
    EXPECT_EQ(sitzung.Laden(werte).Status, DateiStatus::NichtVorhanden);
    ASSERT_TRUE(sitzung.Speichern(Getippt("20"), "03.02.2026", false).Erledigt());
    EXPECT_EQ(DateiLesen(pfad), Dateiinhalt(Getippt("20"), "03.02.2026"));
}

} // namespace
