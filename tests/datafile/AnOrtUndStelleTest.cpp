// The save in place while others use the file: the program's readers wait for it and never take a
// mix of two lists, another program's change before the new list counts is kept, and a lock that
// a stranger holds stops a reader or the save only with the reason.

#include "AnOrtUndStelleSchreiben.h"
#include "Dateisystem.h"
#include "Datendatei.h"
#include "Systemfehler.h"
#include "TestHilfen.h"
#include "Testdaten.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <mutex>
#include <optional>
#include <thread>

using namespace kapsolin;
using namespace kapsolin::test;
using namespace std::chrono_literals;

namespace {

GespeicherteWerte Liste(char zeichen, std::size_t laenge) {
    GespeicherteWerte werte;
    for (GespeicherteZeile& zeile : werte.Zeilen) {
        zeile = {std::string(laenge, zeichen), "1 tgl.", "5"};
    }
    return werte;
}

GespeicherteWerte Gelesen(std::string_view inhalt) {
    GespeicherteWerte werte;
    InhaltLesen(inhalt, werte);
    return werte;
}

// Writes `inhalt` over the file itself through a handle of its own, as a save does where no
// temporary file can be made beside the file.
DateiErgebnis InPlaceSpeichern(const std::string& pfad, const std::string& inhalt,
                               const Dateistand* erwartet) {
    const Dateideskriptor datei = ZumSchreibenOeffnen(pfad);
    if (!datei.Offen()) {
        return {DateiStatus::Fehler, "not opened: " + Fehlergrund(LetzterFehler())};
    }
    return AnOrtUndStelleSchreiben(datei.Griff(), inhalt, erwartet);
}

// In memory where there is such a folder: the loops below flush often.
fs::path ImSpeicher() {
    return fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
}

#ifndef _WIN32
// Another program rewrites the file at every moment of the save in turn, one moment per run. A
// change that lands while the file still reads as the old list is kept byte for byte and the
// save says Geaendert; one that lands after the switch is written over, as after any save. (On
// Windows the save's lock keeps other programs from writing the file at all.)
TEST(AnOrtUndStelleAndererSchreiber, aChangeBeforeTheNewListCountsIsKeptOneAfterIsSavedOver) {
    const TestOrdner ordner;
    const std::string pfad = ordner.Datei("Kapsolin.ini");
    const std::string neu = Dateiinhalt(Neu(), "03.02.2026");
    // Longer than the old list: a save that appended behind the old data without looking would
    // write into it.
    const std::string anderer = Dateiinhalt(Liste('x', 40), "05.02.2026");
    ASSERT_GT(anderer.size(), Alt.size() + neu.size());

    int positionen = 0;
    {
        Dateistand stand;
        ASSERT_NO_FATAL_FAILURE(AnlegenUndLaden(pfad, Alt, stand));
        Systemaufrufe zaehlen = EchteAufrufe();
        zaehlen.Positionieren = [&positionen, echt = zaehlen.Positionieren](Dateigriff datei,
                                                                            std::uint64_t stelle) {
            ++positionen;
            return echt(datei, stelle);
        };
        const AufrufeErsetzt gezaehlt(zaehlen);
        ASSERT_TRUE(InPlaceSpeichern(pfad, neu, &stand).Erledigt());
    }

    int davor = 0;
    int danach = 0;
    for (int nummer = 1; nummer <= positionen; ++nummer) {
        SCOPED_TRACE("changed before positioning " + std::to_string(nummer) + " of " +
                     std::to_string(positionen));
        Dateistand stand;
        ASSERT_NO_FATAL_FAILURE(AnlegenUndLaden(pfad, Alt, stand));
        std::optional<bool> umgeschaltet;
        DateiErgebnis ergebnis;
        {
            const AufrufeErsetzt aendern(VorDemPositionieren(nummer, [&] {
                const GespeicherteWerte jetzt = Gelesen(DateiLesen(pfad));
                umgeschaltet = jetzt == Gelesen(neu);
                EXPECT_TRUE(*umgeschaltet || jetzt == Gelesen(Alt)) << "neither list mid-save";
                DateiSchreiben(pfad, anderer);
            }));
            ergebnis = InPlaceSpeichern(pfad, neu, &stand);
        }
        ASSERT_TRUE(umgeschaltet.has_value());
        if (*umgeschaltet) {
            ++danach;
            EXPECT_TRUE(ergebnis.Erledigt()) << ergebnis.Grund;
            EXPECT_EQ(DateiLesen(pfad), neu);
        } else {
            ++davor;
            EXPECT_EQ(ergebnis.Status, DateiStatus::Geaendert) << ergebnis.Grund;
            EXPECT_EQ(DateiLesen(pfad), anderer);
        }
    }
    EXPECT_GT(davor, 0);
    EXPECT_GT(danach, 0);
}
#endif

// The program's readers against saves in place that follow one another, each alternating between
// two lists of some 300 and 200 KB: every read is one of them. Bounded in saves and in time, so a
// slow machine only reads less; without the readers waiting for the save, mixed reads show within
// the first few hundred reads.
TEST(AnOrtUndStelleLeser, readersTakeOneWholeListNeverAMixOfTwo) {
    constexpr int HoechstensGespeichert = 2000;
    constexpr int HoechstensGelesen = 3000;
    const auto schluss = std::chrono::steady_clock::now() + 20s;
    const TestOrdner ordner(ImSpeicher());
    const std::string pfad = ordner.Datei("Kapsolin.ini");
    const std::string inhalte[2] = {Dateiinhalt(Liste('a', 30000), "01.01.2026"),
                                    Dateiinhalt(Liste('b', 20000), "02.01.2026")};
    const GespeicherteWerte listen[2] = {Gelesen(inhalte[0]), Gelesen(inhalte[1])};
    DateiSchreiben(pfad, inhalte[0]);

    std::atomic<bool> aufhoeren{false};
    std::atomic<int> gespeichert{0};
    std::mutex fehlerSchutz;
    std::string speicherfehler;
    std::thread speichern([&] {
        for (int i = 1; i <= HoechstensGespeichert && !aufhoeren; ++i) {
            const DateiErgebnis ergebnis = InPlaceSpeichern(pfad, inhalte[i % 2], nullptr);
            if (!ergebnis.Erledigt()) {
                const std::lock_guard schutz(fehlerSchutz);
                speicherfehler = ergebnis.Grund;
                break;
            }
            ++gespeichert;
            // A window saves now and then, not without pause: readers get their turn.
            std::this_thread::sleep_for(2ms);
        }
        aufhoeren = true;
    });

    int gelesen = 0;
    int gemischt = 0;
    std::string erstesBeispiel;
    while (!aufhoeren && gelesen < HoechstensGelesen &&
           std::chrono::steady_clock::now() < schluss) {
        GespeicherteWerte werte;
        const DateiErgebnis ergebnis = DatenLaden(pfad, werte);
        ++gelesen;
        if (!ergebnis.Erledigt() || (werte != listen[0] && werte != listen[1])) {
            if (gemischt++ == 0) {
                erstesBeispiel = ergebnis.Erledigt()
                                     ? "row 10: " + werte.Zeilen[9].Medikament.substr(0, 3) +
                                           ", row 1: " + werte.Zeilen[0].Medikament.substr(0, 3)
                                     : ergebnis.Grund;
            }
        }
    }
    aufhoeren = true;
    speichern.join();

    EXPECT_EQ(speicherfehler, "");
    EXPECT_GT(gespeichert, 0);
    EXPECT_EQ(gemischt, 0) << "of " << gelesen << " reads during " << gespeichert
                           << " saves; the first: " << erstesBeispiel;
    RecordProperty("reads", gelesen);
    RecordProperty("saves", gespeichert.load());
}

// Another program that holds its lock on the file for longer than a save or a read of the
// program's own takes: reading and saving in place give up with the reason, and the file stays.
TEST(AnOrtUndStelleLeser, aLockAStrangerKeepsStopsReadingAndSavingWithTheReason) {
    const std::string grund = "Ein anderes Programm hat die Datei gesperrt";
    const struct {
        const char* name;
        bool fremdSchreibt; // the stranger's lock: exclusive, as for writing, or shared
        bool speichern;     // what the program does: save in place, or read
    } faelle[] = {
        {"reading while a stranger writes", true, false},
        {"saving while a stranger writes", true, true},
        {"saving while a stranger reads", false, true},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        const TestOrdner ordner;
        const std::string pfad = ordner.Datei("Kapsolin.ini");
        DateiSchreiben(AusUtf8(pfad), Alt);
        const auto neu = [] { return Dateiinhalt(Neu(), "03.02.2026"); };
        const auto tun = [&] {
            if (fall.speichern) {
                return InPlaceSpeichern(pfad, neu(), nullptr);
            }
            GespeicherteWerte werte;
            return DatenLaden(pfad, werte);
        };
        {
            const Dateideskriptor fremd = ZumLesenOeffnen(pfad);
            ASSERT_EQ(Aufrufe().Sperren(fremd.Griff(), fall.fremdSchreibt), 0);
            const DateiErgebnis ergebnis = tun();
            EXPECT_EQ(ergebnis.Status, DateiStatus::Fehler);
            EXPECT_EQ(ergebnis.Grund, grund);
            Aufrufe().Entsperren(fremd.Griff());
        }
        EXPECT_EQ(DateiLesen(AusUtf8(pfad)), Alt);
        // Once the stranger lets go, both work.
        EXPECT_TRUE(tun().Erledigt());
        EXPECT_EQ(DateiLesen(AusUtf8(pfad)), fall.speichern ? neu() : Alt);
    }
}

} // namespace
