// A file the user set read-only is never saved over, whoever saves: its owner's missing write bit
// decides, for root too, on both ways a save goes.

#include "Datendatei.h"
#include "Systemfehler.h"
#include "TestHilfen.h"
#include "Testdaten.h"

#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace kapsolin;
using namespace kapsolin::test;

namespace {

constexpr uid_t AndererBenutzer = 65534;

TEST(DatenSpeichernSchreibschutz, aFileItsOwnerMayNotWriteIsNeverSavedOverByAnyone) {
    enum class Wer {
        Root,            // root, saving its own file
        RootFremdeDatei, // root, saving a user's file (as with sudo)
        Benutzer,        // an ordinary user, saving their own file
    };
    const struct {
        const char* name;
        Wer wer;
        bool anOrtUndStelle; // the folder cannot be written: the file is written in place
    } wege[] = {
        {"root, its own file", Wer::Root, false},
        {"root, a user's file", Wer::RootFremdeDatei, false},
        {"a user, the file replaced", Wer::Benutzer, false},
        {"a user, the file written in place", Wer::Benutzer, true},
    };
    const struct {
        mode_t modus;
        bool gespeichert;
    } modi[] = {
        {0400, false},
        {0444, false},
        {0440, false},
        // The owner may not, the group may: the owner's word counts.
        {0460, false},
        {0600, true},
        {0640, true},
        {0604, true},
    };
    for (const auto& weg : wege) {
        if (weg.wer != Wer::Benutzer && ::geteuid() != 0) {
            continue;
        }
        for (const auto& modus : modi) {
            SCOPED_TRACE(weg.name);
            SCOPED_TRACE("mode 0" + std::to_string(modus.modus >> 6) +
                         std::to_string((modus.modus >> 3) & 7) + std::to_string(modus.modus & 7));
            const TestOrdner ordner;
            const std::string pfad = ordner.Datei("Kapsolin.ini");
            DateiErgebnis ergebnis;
            std::map<std::string, std::string> vorher, nachher;
            {
                std::optional<AlsGewoehnlicherBenutzer> gast;
                if (weg.wer == Wer::Benutzer) {
                    gast.emplace(ordner.Pfad());
                }
                DateiSchreiben(pfad, Alt);
                if (weg.wer == Wer::RootFremdeDatei) {
                    ASSERT_EQ(::chown(pfad.c_str(), AndererBenutzer, AndererBenutzer), 0);
                }
                ASSERT_EQ(::chmod(pfad.c_str(), modus.modus), 0);
                if (weg.anOrtUndStelle) {
                    fs::permissions(ordner.Pfad(), fs::perms::owner_read | fs::perms::owner_exec);
                }
                vorher = Bestand(ordner.Pfad());
                ergebnis = DatenSpeichern(pfad, Neu(), "03.02.2026");
                nachher = Bestand(ordner.Pfad());
                fs::permissions(ordner.Pfad(), fs::perms::owner_all);
            }
            struct stat info {};
            ASSERT_EQ(::stat(pfad.c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 07777, modus.modus);
            if (modus.gespeichert) {
                EXPECT_TRUE(ergebnis.Erledigt()) << ergebnis.Grund;
                EXPECT_EQ(DateiLesen(pfad), Dateiinhalt(Neu(), "03.02.2026"));
            } else {
                EXPECT_EQ(ergebnis.Status, DateiStatus::Fehler);
                EXPECT_EQ(ergebnis.Grund, "Kapsolin.ini ist schreibgesch\xC3\xBCtzt");
                EXPECT_EQ(nachher, vorher);
            }
        }
    }
}

// Where the owner may not write but the group may (mode 0460), a user of that group whom the system
// would let write is refused too: the owner's word counts for everyone.
TEST(DatenSpeichernSchreibschutz, aUserOfAGroupThatMayWriteKeepsOffWhereTheOwnerMayNot) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs a user in a group of its own choosing";
    }
    constexpr gid_t Gruppe = 4242;
    for (const mode_t modus : {mode_t{0460}, mode_t{0660}}) {
        SCOPED_TRACE(modus == 0460 ? "the owner may not write" : "the owner may write");
        const TestOrdner ordner;
        ASSERT_EQ(::chown(ordner.Pfad().c_str(), AndererBenutzer, AndererBenutzer), 0);
        const std::string pfad = ordner.Datei("Kapsolin.ini");
        DateiSchreiben(pfad, Alt);
        ASSERT_EQ(::chown(pfad.c_str(), 0, Gruppe), 0);
        ASSERT_EQ(::chmod(pfad.c_str(), modus), 0);

        const int status = AlsGruppenmitglied(Gruppe, [&pfad] {
            const DateiErgebnis ergebnis = DatenSpeichern(pfad, Neu(), "03.02.2026");
            return ergebnis.Erledigt() ? 0 : ergebnis.Grund == Schreibgeschuetzt() ? 1 : 2;
        });
        EXPECT_EQ(status, modus == 0460 ? 1 : 0);
        EXPECT_EQ(DateiLesen(pfad), modus == 0460 ? Alt : Dateiinhalt(Neu(), "03.02.2026"));
    }
}

} // namespace
