// The writer's steps where a power cut, a kill or another program can come between them: the
// order of writes, flushes and the shortening in the in-place save, its size, and a change that
// lands between the comparison and the replace.

#include "BlockweiseLesen.h"
#include "Datendatei.h"
#include "Systemfehler.h"
#include "TestHilfen.h"
#include "Testdaten.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sys/mount.h>
#include <unistd.h>

using namespace kapsolin;
using namespace kapsolin::test;

namespace {

GespeicherteWerte Liste(char zeichen, std::size_t laenge, int zeilen, const char* vorrat) {
    GespeicherteWerte werte;
    for (int i = 0; i < zeilen; ++i) {
        werte.Zeilen[static_cast<std::size_t>(i)] = {std::string(laenge, zeichen), "1 tgl.",
                                                     vorrat};
    }
    return werte;
}

GespeicherteWerte Gelesen(std::string_view inhalt) {
    GespeicherteWerte werte;
    InhaltLesen(inhalt, werte);
    return werte;
}

// A file that can be written but not replaced: its folder cannot be written by the user who
// saves, so no temporary file can be made beside it. As root the save runs as "nobody".
class AnOrtUndStelle : public testing::Test {
protected:
    void Anlegen(const std::string& inhalt) {
        fs::permissions(m_ordner.Pfad(), fs::perms::owner_all);
        DateiSchreiben(m_pfad, inhalt);
        fs::permissions(m_pfad, fs::perms::owner_read | fs::perms::owner_write);
        ASSERT_EQ(::chown(m_pfad.c_str(), ::getuid() == 0 ? 65534 : ::getuid(), -1), 0);
    }

    // Saves with `aufrufe` in place as the user who cannot write the folder.
    DateiErgebnis Speichern(const GespeicherteWerte& werte, Systemaufrufe aufrufe) {
        const AlsGewoehnlicherBenutzer gast(m_ordner.Pfad());
        fs::permissions(m_ordner.Pfad(), fs::perms::owner_read | fs::perms::owner_exec);
        const AufrufeErsetzt ersetzt(std::move(aufrufe));
        const DateiErgebnis ergebnis = DatenSpeichern(m_pfad, werte, "02.01.2026");
        fs::permissions(m_ordner.Pfad(), fs::perms::owner_all);
        return ergebnis;
    }

    TestOrdner m_ordner;
    std::string m_pfad = m_ordner.Datei("Kapsolin.ini");
};

// What a power cut can leave: the bytes as of the last flush, and the length the file was given
// since, which the file system may write before the bytes in front of it.
struct Stromausfall {
    std::string letzterFlush;
    std::vector<std::string> moeglich; // every image the disk could hold at a cut
};

Systemaufrufe StromausfaelleAufzeichnen(std::shared_ptr<std::string> schritte,
                                        std::shared_ptr<Stromausfall> disk) {
    Systemaufrufe aufrufe = SchritteAufzeichnen(std::move(schritte));
    const auto inhalt = [](int datei) {
        std::string bytes(4 << 20, '\0');
        const ssize_t gelesen = ::pread(datei, bytes.data(), bytes.size(), 0);
        bytes.resize(static_cast<std::size_t>(std::max<ssize_t>(gelesen, 0)));
        return bytes;
    };
    aufrufe.AufDatentraeger = [disk, inhalt, echt = aufrufe.AufDatentraeger](int datei) {
        const int ergebnis = echt(datei);
        disk->letzterFlush = inhalt(datei);
        disk->moeglich.push_back(disk->letzterFlush);
        return ergebnis;
    };
    aufrufe.Kuerzen = [disk, echt = aufrufe.Kuerzen](int datei, std::uint64_t laenge) {
        std::string abbild = disk->letzterFlush;
        abbild.resize(static_cast<std::size_t>(laenge), '\0');
        disk->moeglich.push_back(abbild);
        return echt(datei, laenge);
    };
    return aufrufe;
}

// Runs of writes count as one step.
std::string Zusammengefasst(std::string schritte) {
    schritte.erase(std::unique(schritte.begin(), schritte.end(),
                               [](char a, char b) { return a == 'S' && b == 'S'; }),
                   schritte.end());
    return schritte;
}

// The new bytes are flushed before the file is cut to them, so that no power cut can leave the
// old list cut to the new length; each step is flushed before the next begins.
TEST_F(AnOrtUndStelle, everyStepIsFlushedAndTheBytesBeforeTheShortening) {
    const std::string lang = Dateiinhalt(Liste('l', 40, 10, "100"), "01.01.2026");
    const std::string kurz = Dateiinhalt(Liste('k', 3, 2, "7"), "01.01.2026");
    // Left by an in-place save cut short after its step 2: the data end in lines that set every
    // key, which the next save folds to the front first.
    const std::string zeilen = AlleSchluesselZeilen(lang);
    const std::string abgebrochen =
        kurz + std::string(zeilen.size(), ' ') + "\n" + zeilen + "\x1A" + "Rest";
    const struct {
        const char* name;
        std::string alt;
        std::string neu;
        std::string schritte;
    } faelle[] = {
        {"shorter over longer", lang, kurz, "SFSFSFKF"},
        {"longer over shorter", kurz, lang, "SFSFSFKF"},
        {"over a save cut short after its second step", abgebrochen, kurz, "SFSFSFSFSFKF"},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        Anlegen(fall.alt);
        const auto schritte = std::make_shared<std::string>();
        const auto disk = std::make_shared<Stromausfall>();
        disk->letzterFlush = fall.alt;
        const GespeicherteWerte neu = Gelesen(fall.neu);
        const DateiErgebnis ergebnis = Speichern(neu, StromausfaelleAufzeichnen(schritte, disk));

        ASSERT_TRUE(ergebnis.Erledigt()) << ergebnis.Grund;
        EXPECT_EQ(DateiLesen(m_pfad), Dateiinhalt(neu, "02.01.2026"));
        EXPECT_EQ(Zusammengefasst(*schritte), fall.schritte);
        GespeicherteWerte neuGespeichert = neu;
        neuGespeichert.LetztesDatum = "02.01.2026";
        for (std::size_t i = 0; i < disk->moeglich.size(); ++i) {
            SCOPED_TRACE("power cut " + std::to_string(i));
            const GespeicherteWerte abbild = Gelesen(disk->moeglich[i]);
            EXPECT_TRUE(abbild == Gelesen(fall.alt) || abbild == neuGespeichert)
                << testing::PrintToString(disk->moeglich[i].substr(0, 200));
            EXPECT_LE(disk->moeglich[i].size(), GroessteDatei);
        }
    }
}

// Mid-save the file holds the old and the new list: it must never grow past what a reader takes.
TEST_F(AnOrtUndStelle, listTooLongToSaveInPlaceIsRefusedAndTheFileKept) {
    const std::string alt = Dateiinhalt(Liste('a', 60000, 10, "1"), "01.01.2026");
    Anlegen(alt);
    const DateiErgebnis ergebnis = Speichern(Liste('b', 60000, 10, "2"), EchteAufrufe());
    EXPECT_EQ(ergebnis.Status, DateiStatus::Fehler);
    EXPECT_EQ(ergebnis.Grund, "Kapsolin.ini w\xC3\xA4re zu gro\xC3\x9F f\xC3\xBC"
                              "r eine Kapsolin-Datei");
    EXPECT_EQ(DateiLesen(m_pfad), alt);
}

// Saves cut short right after their step 2 leave the new list behind the old; the next save
// must not stack its block behind that one, or a few kills make the file unreadable.
TEST_F(AnOrtUndStelle, savesCutShortAfterTheSecondStepDoNotStackBlocks) {
    Anlegen(Dateiinhalt(Liste('a', 20000, 10, "1"), "01.01.2026"));
    for (int abbruch = 0; abbruch < 8; ++abbruch) {
        SCOPED_TRACE(abbruch);
        const GespeicherteWerte neu = Liste(abbruch % 2 == 0 ? 'b' : 'c', 20000, 10, "2");
        Systemaufrufe aufrufe = EchteAufrufe();
        auto zeilenEnde = std::make_shared<bool>(false);
        aufrufe.Schreiben = [zeilenEnde](int datei, const void* daten, size_t anzahl) -> ssize_t {
            if (*zeilenEnde) {
                FehlerSetzen(EIO);
                return -1;
            }
            *zeilenEnde = anzahl == 1 && *static_cast<const char*>(daten) == '\n';
            return ::write(datei, daten, anzahl);
        };
        EXPECT_EQ(Speichern(neu, aufrufe).Status, DateiStatus::Fehler);

        GespeicherteWerte geladen;
        const DateiErgebnis gelesen = DatenLaden(m_pfad, geladen);
        ASSERT_TRUE(gelesen.Erledigt()) << gelesen.Grund << ", " << fs::file_size(m_pfad);
        GespeicherteWerte erwartet = neu;
        erwartet.LetztesDatum = "02.01.2026";
        EXPECT_EQ(geladen, erwartet);
    }
    const GespeicherteWerte zuletzt = Liste('d', 20000, 10, "3");
    ASSERT_TRUE(Speichern(zuletzt, EchteAufrufe()).Erledigt());
    EXPECT_EQ(DateiLesen(m_pfad), Dateiinhalt(zuletzt, "02.01.2026"));
}

// Step 1 writes behind the old data; when it fails, the file goes back to its length and keeps
// every byte in front, also where the data run over several of the reader's blocks.
TEST_F(AnOrtUndStelle, failedFirstStepKeepsTheOldDataPastTheFirstBlock) {
    const std::string alt = "Vorrat1=5\r\n" + std::string(LeseBlockGroesse + 100, 'x') +
                            "\r\nVorrat2=6\r\n\x1A" + "Vorrat3=7\r\n";
    Anlegen(alt);
    const DateiErgebnis ergebnis = Speichern(Neu(), SchreibenBricht(20, ENOSPC));
    EXPECT_EQ(ergebnis.Status, DateiStatus::Fehler);
    // Behind the Ctrl-Z nothing is read, so nothing there needs to stay.
    const std::string jetzt = DateiLesen(m_pfad);
    EXPECT_EQ(jetzt.size(), alt.size());
    EXPECT_TRUE(Datenteil(jetzt) == Datenteil(alt)) << "the data before the Ctrl-Z changed";
}

// Without a file there is nothing to write in place: the reason is that no file can be made.
TEST_F(AnOrtUndStelle, firstSaveIntoAFolderThatCannotBeWrittenSaysSo) {
    fs::remove(m_pfad);
    const DateiErgebnis ergebnis = Speichern(Neu(), EchteAufrufe());
    EXPECT_EQ(ergebnis.Status, DateiStatus::Fehler);
    EXPECT_EQ(ergebnis.Grund, "Die Datei kann nicht angelegt werden: Keine Berechtigung");
    EXPECT_TRUE(Bestand(m_ordner.Pfad()).empty());
}

// Where the file system cannot swap two files, the rename follows the comparison.
TEST(DatenSpeichernErsetzen, fileSystemThatCannotSwapGetsThePlainRename) {
    for (const int fehler : {EINVAL, ENOSYS}) {
        SCOPED_TRACE(fehler);
        const TestOrdner ordner;
        const std::string pfad = ordner.Datei("Kapsolin.ini");
        Dateistand stand;
        ASSERT_NO_FATAL_FAILURE(AnlegenUndLaden(pfad, Alt, stand));
        DateiErgebnis ergebnis;
        {
            const AufrufeErsetzt ohneTauschen(TauschenBricht(fehler));
            ergebnis = DatenSpeichern(pfad, Neu(), "03.02.2026", false, &stand);
        }
        EXPECT_TRUE(ergebnis.Erledigt()) << ergebnis.Grund;
        EXPECT_EQ(DateiLesen(pfad), Dateiinhalt(Neu(), "03.02.2026"));
        EXPECT_EQ(Bestand(ordner.Pfad()).size(), 1u);
    }
}

} // namespace

// A file system mounted read-only for the test's lifetime; unusable without the right to mount.
class NurLesbar {
public:
    explicit NurLesbar(const fs::path& ordner) : m_ordner(ordner) {
        m_eingehaengt = ::mount("kapsolin-test", ordner.c_str(), "tmpfs", 0, "size=1m") == 0;
    }
    ~NurLesbar() {
        if (m_eingehaengt) {
            ::umount2(m_ordner.c_str(), MNT_DETACH);
        }
    }
    NurLesbar(const NurLesbar&) = delete;
    NurLesbar& operator=(const NurLesbar&) = delete;

    bool Eingehaengt() const { return m_eingehaengt; }
    bool SchreibschutzSetzen() {
        return ::mount(nullptr, m_ordner.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    fs::path m_ordner;
    bool m_eingehaengt = false;
};

// The file is there and may be read: what stops the save is the medium, and the reason says so.
TEST(DatenSpeichernAbgelehnt, fileOnAReadOnlyMediumNamesTheWriteProtection) {
    const TestOrdner ordner;
    NurLesbar medium(ordner.Pfad());
    if (!medium.Eingehaengt()) {
        GTEST_SKIP() << "needs the right to mount a file system";
    }
    const std::string pfad = ordner.Datei("Kapsolin.ini");
    DateiSchreiben(pfad, Alt);
    ASSERT_TRUE(medium.SchreibschutzSetzen());

    const DateiErgebnis ergebnis = DatenSpeichern(pfad, Neu(), "03.02.2026");

    EXPECT_EQ(ergebnis.Status, DateiStatus::Fehler);
    EXPECT_EQ(ergebnis.Grund,
              "Der Datentr\xC3\xA4ger oder Ordner von Kapsolin.ini ist schreibgesch\xC3\xBCtzt");
    EXPECT_EQ(DateiLesen(pfad), Alt);
}
