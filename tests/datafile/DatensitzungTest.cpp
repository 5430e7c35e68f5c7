// A window's session on its data file: the lock's outcomes, what it read and wrote, and another
// program's changes in between.

#include "Datensitzung.h"

#include "Datendatei.h"
#include "Systemfehler.h"
#include "TestHilfen.h"

#include <cerrno>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

using namespace kapsolin;
using namespace kapsolin::test;

namespace {

const std::string Gelesen = "LetztesDatum=01.02.2026\r\nMedikament1=Ramipril\r\nVorrat1=20\r\n";
const std::string VonAnderen = "LetztesDatum=01.02.2026\r\nMedikament1=Ramipril\r\nVorrat1=111\r\n";

std::array<GespeicherteZeile, AnzahlZeilen> Getippt(const std::string& vorrat) {
    std::array<GespeicherteZeile, AnzahlZeilen> zeilen;
    zeilen[0] = {"Ramipril", "1 tgl.", vorrat};
    return zeilen;
}

GespeicherteWerte GetipptAm(const std::string& vorrat, const std::string& datum) {
    return {Getippt(vorrat), datum};
}

std::string Inhalt(const std::string& vorrat, const std::string& datum) {
    return Dateiinhalt(GetipptAm(vorrat, datum), datum);
}

// What another program does to the file while the session holds it.
using Eingriff = std::function<void(const std::string& pfad)>;

void Schreibt(const std::string& pfad, const std::string& inhalt) {
    DateiSchreiben(AusUtf8(pfad), inhalt);
}

// Answers every question with `antwort` and records what it was asked.
struct Fragen {
    struct Frage {
        std::string grund;
        bool neuLadbar;
    };
    Aenderungsantwort antwort = Aenderungsantwort::Abbrechen;
    std::vector<Frage> gestellt;

    Aenderungsfrage Frager() {
        return [this](const std::string& grund, bool neuLadbar) {
            gestellt.push_back({grund, neuLadbar});
            return antwort;
        };
    }
};

const std::string Seitdem = "Kapsolin.ini wurde seit dem \xC3\x96"
                            "ffnen oder letzten Speichern von einem anderen Programm ";

TEST(Datensitzung, aSaveAsksOnceAnotherProgramHasChangedCreatedOrDeletedTheFile) {
    const struct {
        const char* name;
        std::optional<std::string> amAnfang; // none: no file when the session reads
        bool zuvorGespeichert;               // the session saved once before the other program
        Eingriff anderer;
        std::optional<std::string> frage; // the reason the user is asked about; none: not asked
        bool neuLadbar;
    } faelle[] = {
        {"nobody else wrote", Gelesen, false, [](const std::string&) {}, std::nullopt, false},
        {"changed", Gelesen, false, [](const std::string& p) { Schreibt(p, VonAnderen); },
         Seitdem + "ge\xC3\xA4ndert.", true},
        {"deleted", Gelesen, false, [](const std::string& p) { fs::remove(AusUtf8(p)); },
         Seitdem + "gel\xC3\xB6scht.", false},
        {"created where there was none", std::nullopt, false,
         [](const std::string& p) { Schreibt(p, VonAnderen); }, Seitdem + "ge\xC3\xA4ndert.", true},
        {"still none", std::nullopt, false, [](const std::string&) {}, std::nullopt, false},
        {"written again with the same bytes", Gelesen, false,
         [](const std::string& p) { Schreibt(p, Gelesen); }, std::nullopt, false},
        {"changed only behind the end of the data", Gelesen, false,
         [](const std::string& p) { Schreibt(p, Gelesen + "\x1A" + "Rest"); }, std::nullopt, false},
        {"changed after this session's own save", Gelesen, true,
         [](const std::string& p) { Schreibt(p, VonAnderen); }, Seitdem + "ge\xC3\xA4ndert.", true},
        {"left alone after this session's own save", Gelesen, true, [](const std::string&) {},
         std::nullopt, false},
    };
    for (const auto& fall : faelle) {
        for (const Aenderungsantwort antwort :
             {Aenderungsantwort::TrotzdemSpeichern, Aenderungsantwort::NeuLaden,
              Aenderungsantwort::Abbrechen}) {
            SCOPED_TRACE(fall.name);
            SCOPED_TRACE("answer " + std::to_string(static_cast<int>(antwort)));
            const TestOrdner ordner;
            const std::string pfad = ordner.Datei("Kapsolin.ini");
            if (fall.amAnfang) {
                DateiSchreiben(AusUtf8(pfad), *fall.amAnfang);
            }
            Datensitzung sitzung(pfad, false);
            sitzung.Laden();
            Fragen fragen{.antwort = antwort, .gestellt = {}};
            if (fall.zuvorGespeichert) {
                ASSERT_EQ(sitzung.Speichern(Getippt("30"), "02.02.2026", fragen.Frager()).Ausgang,
                          Speicherausgang::Gespeichert);
            }
            fall.anderer(pfad);
            const auto vorher = Bestand(ordner.Pfad());
            const GespeicherteWerte bisher = sitzung.Dateiwerte();

            const Speicherergebnis ergebnis =
                sitzung.Speichern(Getippt("99"), "03.02.2026", fragen.Frager());
            if (!fall.frage) {
                EXPECT_TRUE(fragen.gestellt.empty());
            } else {
                ASSERT_EQ(fragen.gestellt.size(), 1u);
                EXPECT_EQ(fragen.gestellt[0].grund, *fall.frage);
                EXPECT_EQ(fragen.gestellt[0].neuLadbar, fall.neuLadbar);
            }
            const bool geschrieben = !fall.frage || antwort == Aenderungsantwort::TrotzdemSpeichern;
            if (geschrieben) {
                EXPECT_EQ(ergebnis.Ausgang, Speicherausgang::Gespeichert) << ergebnis.Grund;
                EXPECT_EQ(DateiLesen(pfad), Inhalt("99", "03.02.2026"));
                EXPECT_EQ(sitzung.Dateiwerte(), GetipptAm("99", "03.02.2026"));
                // From then on the session compares with what it wrote.
                EXPECT_EQ(sitzung.Speichern(Getippt("98"), "03.02.2026", fragen.Frager()).Ausgang,
                          Speicherausgang::Gespeichert);
                EXPECT_EQ(fragen.gestellt.size(), fall.frage ? 1u : 0u);
                continue;
            }
            EXPECT_EQ(ergebnis.Ausgang, antwort == Aenderungsantwort::NeuLaden
                                            ? Speicherausgang::NeuLaden
                                            : Speicherausgang::Abgebrochen);
            EXPECT_EQ(Bestand(ordner.Pfad()), vorher);
            EXPECT_EQ(sitzung.Dateiwerte(), bisher);
        }
    }
}

// The values as the file holds them, for the window to show and to compare the screen with.
TEST(Datensitzung, keepsTheValuesAsLastReadOrWrittenWithTheDayOfTheSave) {
    const TestOrdner ordner;
    const std::string pfad = ordner.Datei("Kapsolin.ini");
    DateiSchreiben(AusUtf8(pfad), Gelesen + "Medikament10=ASS\r\n");
    Datensitzung sitzung(pfad, false);
    ASSERT_TRUE(sitzung.Laden().Erledigt());
    GespeicherteWerte gelesen;
    gelesen.LetztesDatum = "01.02.2026";
    gelesen.Zeilen[0] = {"Ramipril", "", "20"};
    gelesen.Zeilen[9].Medikament = "ASS";
    EXPECT_EQ(sitzung.Dateiwerte(), gelesen);

    Fragen fragen;
    ASSERT_EQ(sitzung.Speichern(Getippt("99"), "03.02.2026", fragen.Frager()).Ausgang,
              Speicherausgang::Gespeichert);
    EXPECT_EQ(sitzung.Dateiwerte(), GetipptAm("99", "03.02.2026"));

    // Read again, the file's values replace the written ones, none of them kept.
    Schreibt(pfad, "LetztesDatum=04.02.2026\r\n");
    ASSERT_TRUE(sitzung.Laden().Erledigt());
    EXPECT_EQ(sitzung.Dateiwerte(), (GespeicherteWerte{{}, "04.02.2026"}));
}

// A save that failed leaves the session's values as they were; one whose folder could not be
// flushed has put the new list in place all the same, and the next save compares with it.
TEST(Datensitzung, aFailedSaveKeepsTheOldValuesAndAnUnflushedOneCountsAsWritten) {
    struct Fall {
        const char* name;
        Systemaufrufe aufrufe;
        Speicherausgang ausgang;
        std::string grund;
    };
    const std::vector<Fall> faelle = {
        {"the replace fails", UmbenennenBricht(EIO), Speicherausgang::NichtGespeichert,
         "Die Datei kann nicht ersetzt werden: "},
#ifndef _WIN32
        // Windows writes the rename through to the disk: there is no folder to flush there.
        {"the folder cannot be flushed", FlushBricht(2, EIO), Speicherausgang::Ungesichert,
         "Der Ordner kann nicht auf den Datentr\xC3\xA4ger geschrieben werden: "},
#endif
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        const TestOrdner ordner;
        const std::string pfad = ordner.Datei("Kapsolin.ini");
        DateiSchreiben(AusUtf8(pfad), Gelesen);
        Datensitzung sitzung(pfad, false);
        ASSERT_TRUE(sitzung.Laden().Erledigt());
        const GespeicherteWerte gelesen = sitzung.Dateiwerte();
        Fragen fragen;
        {
            const AufrufeErsetzt fehler(fall.aufrufe);
            const Speicherergebnis ergebnis =
                sitzung.Speichern(Getippt("99"), "03.02.2026", fragen.Frager());
            EXPECT_EQ(ergebnis.Ausgang, fall.ausgang);
            EXPECT_TRUE(ergebnis.Grund.starts_with(fall.grund)) << ergebnis.Grund;
        }
        const bool geschrieben = fall.ausgang == Speicherausgang::Ungesichert;
        EXPECT_EQ(DateiLesen(pfad), geschrieben ? Inhalt("99", "03.02.2026") : Gelesen);
        EXPECT_EQ(sitzung.Dateiwerte(), geschrieben ? GetipptAm("99", "03.02.2026") : gelesen);
        // Not taken for another program's change: the session knows what the file holds.
        EXPECT_EQ(sitzung.Speichern(Getippt("98"), "03.02.2026", fragen.Frager()).Ausgang,
                  Speicherausgang::Gespeichert);
        EXPECT_TRUE(fragen.gestellt.empty());
    }
}

// In a folder the system clears, the session's first save writes only where the user says yes;
// without a question, or answered no, nothing is written and the next save asks again. Once
// answered yes it asks no more. Elsewhere it never asks.
TEST(Datensitzung, theFirstSaveInATemporaryFolderWritesOnlyWhereTheUserSaysYes) {
    const struct {
        const char* name;
        bool imTemporaerenOrdner;
        std::vector<std::optional<bool>> antworten; // per save; nothing: no question given
        std::vector<Speicherausgang> ausgaenge;
        int gefragt;
    } faelle[] = {
        {"yes at the first save",
         true,
         {true, false},
         {Speicherausgang::Gespeichert, Speicherausgang::Gespeichert},
         1},
        {"no, then yes",
         true,
         {false, false, true, false},
         {Speicherausgang::Abgebrochen, Speicherausgang::Abgebrochen, Speicherausgang::Gespeichert,
          Speicherausgang::Gespeichert},
         3},
        {"no question given",
         true,
         {std::nullopt, std::nullopt},
         {Speicherausgang::Abgebrochen, Speicherausgang::Abgebrochen},
         0},
        {"an ordinary folder",
         false,
         {false, std::nullopt},
         {Speicherausgang::Gespeichert, Speicherausgang::Gespeichert},
         0},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        const TestOrdner ordner;
        const std::string pfad = ordner.Datei("Kapsolin.ini");
        Datensitzung sitzung(pfad, false, fall.imTemporaerenOrdner);
        EXPECT_EQ(sitzung.ImTemporaerenOrdner(), fall.imTemporaerenOrdner);
        ASSERT_EQ(sitzung.Laden().Status, DateiStatus::NichtVorhanden);
        int gefragt = 0;
        std::optional<std::string> erwartet;
        for (std::size_t i = 0; i < fall.antworten.size(); ++i) {
            SCOPED_TRACE(i);
            Fragen fragen;
            const std::string vorrat = std::to_string(90 + i);
            const std::optional<bool> antwort = fall.antworten[i];
            Ortsfrage ortFragen;
            if (antwort) {
                ortFragen = [&gefragt, antwort] {
                    ++gefragt;
                    return *antwort;
                };
            }
            EXPECT_EQ(sitzung.Speichern(Getippt(vorrat), "03.02.2026", fragen.Frager(), ortFragen)
                          .Ausgang,
                      fall.ausgaenge[i]);
            if (fall.ausgaenge[i] == Speicherausgang::Gespeichert) {
                erwartet = Inhalt(vorrat, "03.02.2026");
            }
            EXPECT_EQ(fs::exists(AusUtf8(pfad)), erwartet.has_value());
            if (erwartet) {
                EXPECT_EQ(DateiLesen(pfad), *erwartet);
            }
            EXPECT_TRUE(fragen.gestellt.empty());
        }
        EXPECT_EQ(gefragt, fall.gefragt);
    }
}

// What could not be read must not be written over: the user never saw it.
TEST(Datensitzung, aFileUnreadableAtStartIsNeverWrittenOver) {
    const TestOrdner ordner;
    const std::string pfad = ordner.Datei("Kapsolin.ini");
    fs::create_directory(AusUtf8(pfad));
    Datensitzung sitzung(pfad, false);
    EXPECT_EQ(sitzung.Laden().Status, DateiStatus::Fehler);
    EXPECT_TRUE(sitzung.Lesefehler());
    const auto vorher = Bestand(ordner.Pfad());
    for (const Aenderungsantwort antwort :
         {Aenderungsantwort::TrotzdemSpeichern, Aenderungsantwort::Abbrechen}) {
        Fragen fragen{.antwort = antwort, .gestellt = {}};
        EXPECT_EQ(sitzung.Speichern(Getippt("99"), "03.02.2026", fragen.Frager()).Ausgang,
                  Speicherausgang::NichtGelesen);
        EXPECT_TRUE(fragen.gestellt.empty());
    }
    EXPECT_EQ(Bestand(ordner.Pfad()), vorher);

    Datensitzung ohneDatei(ordner.Datei("Neu.ini"), false);
    EXPECT_EQ(ohneDatei.Laden().Status, DateiStatus::NichtVorhanden);
    EXPECT_FALSE(ohneDatei.Lesefehler());
}

// Which outcomes of the lock let the window open, and what the box says where they do not.
TEST(Datensitzung, theLocksOutcomeDecidesWhetherTheWindowOpens) {
    const struct {
        const char* name;
        std::function<void(const std::string& pfad, std::optional<Datensitzung>& andere)> vorher;
        bool oeffnen;
        std::string grund;
        std::string zuEntfernen; // the file the box names, beside the data file
    } faelle[] = {
        {"nobody holds it", [](const std::string&, std::optional<Datensitzung>&) {}, true, "", ""},
        {"another window holds it",
         [](const std::string& pfad, std::optional<Datensitzung>& andere) {
             andere.emplace(pfad, false);
             ASSERT_TRUE(andere->AlleinOeffnen().Oeffnen);
         },
         false,
         "Kapsolin ist bereits ge\xC3\xB6"
         "ffnet.",
         ""},
        {"a folder in the lock's place",
         [](const std::string& pfad, std::optional<Datensitzung>&) {
             fs::create_directory(AusUtf8(SperrPfad(pfad)));
         },
         false, "Kapsolin.ini.lock ist kein Sperrvermerk: bitte entfernen.", "Kapsolin.ini.lock"},
        {"a folder as the guard of a stale lock's removal",
         [](const std::string& pfad, std::optional<Datensitzung>&) {
             DateiSchreiben(AusUtf8(SperrPfad(pfad)), "");
             fs::last_write_time(AusUtf8(SperrPfad(pfad)),
                                 fs::file_time_type::clock::now() - std::chrono::hours(1));
             fs::create_directory(AusUtf8(SperrPfad(pfad) + ".rmlock"));
         },
         false, "Kapsolin.ini.lock.rmlock ist kein Sperrvermerk: bitte entfernen.",
         "Kapsolin.ini.lock.rmlock"},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        const TestOrdner ordner;
        const std::string pfad = ordner.Datei("Kapsolin.ini");
        std::optional<Datensitzung> andere;
        fall.vorher(pfad, andere);
        Datensitzung sitzung(pfad, false);
        const Oeffnungsergebnis geoeffnet = sitzung.AlleinOeffnen();
        EXPECT_EQ(geoeffnet.Oeffnen, fall.oeffnen);
        EXPECT_EQ(geoeffnet.Grund, fall.grund);
        EXPECT_EQ(geoeffnet.Pfad, fall.zuEntfernen.empty() ? "" : ordner.Datei(fall.zuEntfernen));
    }
}

// The installed program's folder is made for the lock at the first start, so that a second start
// meets the lock before anything is saved.
TEST(Datensitzung, aMissingFolderIsMadeForTheLockAtTheFirstStart) {
    const TestOrdner ordner;
    const std::string pfad = ordner.Datei("Kapsolin/Kapsolin.ini");
    Datensitzung sitzung(pfad, true);
    EXPECT_TRUE(sitzung.AlleinOeffnen().Oeffnen);
    Datensitzung zweiterStart(pfad, true);
    EXPECT_FALSE(zweiterStart.AlleinOeffnen().Oeffnen);
    EXPECT_EQ(sitzung.Laden().Status, DateiStatus::NichtVorhanden);
    Fragen fragen;
    ASSERT_EQ(sitzung.Speichern(Getippt("20"), "03.02.2026", fragen.Frager()).Ausgang,
              Speicherausgang::Gespeichert);
    EXPECT_EQ(DateiLesen(pfad), Inhalt("20", "03.02.2026"));
}

} // namespace
