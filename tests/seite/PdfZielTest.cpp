// Where the page's PDF may go and how it is written there, at the functions that own those rules.

#include "PdfZiel.h"

#include "Datendatei.h"
#include "Systemfehler.h"
#include "TestHilfen.h"

#include <cerrno>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <utility>

using namespace kapsolin;
using namespace kapsolin::test;

namespace {

// A character device of the given kind in the test folder, as /dev has them: replacing it must not
// touch the machine's own. False where this user may not make one.
bool GeraetAnlegen(const fs::path& pfad, unsigned nebennummer) {
    // The umask trims the mode given to mknod, so chmod sets 0666 afterwards; it runs only if the
    // node was made. On Linux, major 1 with minor 3, 5 or 7 is the null, zero or full device.
    return ::mknod(pfad.c_str(), S_IFCHR | 0666, makedev(1, nebennummer)) == 0 &&
           ::chmod(pfad.c_str(), 0666) == 0;
}

// Names what lies at the path itself: lstat does not follow a link, so a link reads as "Link"
// whatever it leads to. A regular file is returned with its content, so a device or pipe wrongly
// replaced by the PDF shows up in the failed comparison as "Datei %PDF neu".
std::string Art(const fs::path& pfad) {
    struct stat info {};
    if (::lstat(pfad.c_str(), &info) != 0) {
        return "fehlt";
    }
    if (S_ISREG(info.st_mode)) {
        return "Datei " + DateiLesen(pfad);
    }
    return S_ISCHR(info.st_mode)    ? "Gerät"
           : S_ISFIFO(info.st_mode) ? "Pipe"
           : S_ISDIR(info.st_mode)  ? "Ordner"
           : S_ISLNK(info.st_mode)  ? "Link"
           : S_ISSOCK(info.st_mode) ? "Socket"
                                    : "anderes";
}

const std::string KeineDatei =
    "Das Ziel ist keine gewöhnliche Datei, sondern ein Gerät, eine Pipe oder Ähnliches; es wird "
    "nicht ersetzt.";

} // namespace

TEST(PdfZiel, refusesTheDataFileItsLockAndItsTemporaryFilesWhateverNameLeadsToThem) {
    TestOrdner ordner;
    const fs::path o = ordner.Pfad();
    const std::string daten = ordner.Datei("Kapsolin.ini");
    DateiSchreiben(daten, "LetztesDatum=10.03.2026\r\n");
    DateiSchreiben(o / "Kapsolin.ini.lock", "4711\nkapsolin\nrechner\n");
    DateiSchreiben(o / "Kapsolin.ini.wird-gespeichert-a1B2c3", "");
    fs::create_directory(o / "unter");
    fs::create_directory(o / "andere");
    fs::create_symlink(o / "Kapsolin.ini.lock", o / "Sperre.pdf");
    fs::create_symlink("Kapsolin.ini.lock", o / "unter" / "relativ.pdf");
    // The link's target is never created, so this name can be recognised only by where the link
    // points.
    fs::create_symlink(o / "Kapsolin.ini.wird-gespeichert-Zz9Zz9", o / "Zwischen.pdf");
    fs::create_symlink(o / "Sperre.pdf", o / "Kette.pdf");

    const std::string sperre = "Das ist die Sperrdatei von Kapsolin.ini; sie wird nicht "
                               "überschrieben.";
    const std::string zwischen = "Das ist eine Zwischendatei beim Speichern von Kapsolin.ini; sie "
                                 "wird nicht überschrieben.";
    // Targets are relative to the test folder. A temporary file counts as one only with exactly
    // six letters or digits after "wird-gespeichert-": a1B2c3 and XYZ789 match, while abc12 has
    // five, abc1234 and Kopie12 have seven, and abc-12 has six characters of which one is a
    // hyphen. The last rows bear the right file names in another folder and so do not belong to
    // this data file.
    const struct {
        std::string ziel;
        EigeneDatei art;
        std::string grund;
    } faelle[] = {
        {"Kapsolin.ini", EigeneDatei::Datendatei,
         "Das ist die Datendatei Kapsolin.ini; sie wird nicht überschrieben."},
        {"unter/../Kapsolin.ini", EigeneDatei::Datendatei,
         "Das ist die Datendatei Kapsolin.ini; sie wird nicht überschrieben."},
        {"Kapsolin.ini.lock", EigeneDatei::Sperre, sperre},
        {"unter/../Kapsolin.ini.lock", EigeneDatei::Sperre, sperre},
        {"Sperre.pdf", EigeneDatei::Sperre, sperre},
        {"Kette.pdf", EigeneDatei::Sperre, sperre},
        {"unter/relativ.pdf", EigeneDatei::Keine, ""}, // leads to unter/Kapsolin.ini.lock
        {"Kapsolin.ini.wird-gespeichert-a1B2c3", EigeneDatei::Zwischendatei, zwischen},
        // A save's temporary file comes and goes: its name is refused while it is not there.
        {"Kapsolin.ini.wird-gespeichert-XYZ789", EigeneDatei::Zwischendatei, zwischen},
        {"Zwischen.pdf", EigeneDatei::Zwischendatei, zwischen},
        // Look-alikes are ordinary files.
        {"Kapsolin.ini.lock.pdf", EigeneDatei::Keine, ""},
        {"Kapsolin.ini.wird-gespeichert-", EigeneDatei::Keine, ""},
        {"Kapsolin.ini.wird-gespeichert-abc12", EigeneDatei::Keine, ""},
        {"Kapsolin.ini.wird-gespeichert-abc1234", EigeneDatei::Keine, ""},
        {"Kapsolin.ini.wird-gespeichert-Kopie12", EigeneDatei::Keine, ""},
        {"Kapsolin.ini.wird-gespeichert-abc-12", EigeneDatei::Keine, ""},
        {"Kapsolin.ini.bak", EigeneDatei::Keine, ""},
        {"andere/Kapsolin.ini.lock", EigeneDatei::Keine, ""},
        {"andere/Kapsolin.ini", EigeneDatei::Keine, ""},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.ziel);
        const std::string pfad = ordner.Datei(fall.ziel);
        EXPECT_EQ(EigeneDateiFuer(pfad, daten), fall.art);
        EXPECT_EQ(PdfZielGrund(pfad, daten), fall.grund);
    }
    // Before the first save the data file's name still belongs to it, and so do its lock's.
    const std::string neu = ordner.Datei("andere/Neu.ini");
    // Neither the data file nor its lock exists here, only the folder andere does. The second
    // target takes a detour through andere/.., so comparing plain strings would not recognise it.
    EXPECT_EQ(EigeneDateiFuer(neu, neu), EigeneDatei::Datendatei);
    EXPECT_EQ(EigeneDateiFuer(ordner.Datei("andere/../andere/Neu.ini.lock"), neu),
              EigeneDatei::Sperre);
}

// With the data file given as a link, its lock lies beside the file the link leads to, as the
// lock's own rule puts it: that file is refused as a PDF's target, whatever name leads there.
TEST(PdfZiel, refusesTheLockWhereTheLockRulePutsItForADataFileGivenAsALink) {
    // Kapsolin.ini in the test folder is only a link into echt, so the lock belongs at
    // echt/Kapsolin.ini.lock. The lock file itself is never created, which makes ZurSperre.pdf a
    // dangling link that must still be recognised.
    TestOrdner ordner;
    const fs::path o = ordner.Pfad();
    fs::create_directory(o / "echt");
    DateiSchreiben(o / "echt" / "Kapsolin.ini", "LetztesDatum=10.03.2026\r\n");
    fs::create_symlink("echt/Kapsolin.ini", o / "Kapsolin.ini");
    fs::create_symlink(o / "echt" / "Kapsolin.ini.lock", o / "ZurSperre.pdf");
    const std::string daten = ordner.Datei("Kapsolin.ini");
    for (const std::string ziel : {"echt/Kapsolin.ini.lock", "ZurSperre.pdf"}) {
        SCOPED_TRACE(ziel);
        EXPECT_EQ(EigeneDateiFuer(ordner.Datei(ziel), daten), EigeneDatei::Sperre);
        EXPECT_EQ(PdfZielGrund(ordner.Datei(ziel), daten),
                  "Das ist die Sperrdatei von Kapsolin.ini; sie wird nicht überschrieben.");
    }
}

// A link in a sticky folder that anyone may write (as /tmp) is followed for a PDF exactly where the
// data file's save follows it: the folder owner's link or the user's own, never a third user's,
// which could lead the PDF over any file of the user.
TEST(PdfZiel, aLinkInASharedFolderIsFollowedWhereTheDataFilesWouldBe) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs folders and links of other users";
    }
    // The test runs as root, so root is the user whose PDF is written. The other two are bare
    // numeric ids; chown needs no account behind them.
    constexpr uid_t Benutzer = 0;
    constexpr uid_t Anderer = 65534;
    constexpr uid_t Dritter = 65533;
    const fs::perms geteilt = fs::perms::all | fs::perms::sticky_bit;
    // A link is expected to be refused only when three things meet: the folder is sticky, everyone
    // may write it, and the link belongs neither to the folder's owner nor to the user. Each of
    // the last two rows drops one of the first two conditions, and the same foreign link is
    // followed again.
    const struct {
        const char* name;
        uid_t ordnerBesitzer;
        fs::perms ordnerRechte;
        uid_t linkBesitzer;
        bool gefolgt;
    } faelle[] = {
        {"the folder owner's link", Anderer, geteilt, Anderer, true},
        {"the user's own link in another user's folder", Anderer, geteilt, Benutzer, true},
        {"a third user's link", Anderer, geteilt, Dritter, false},
        {"the user's own link in the user's folder", Benutzer, geteilt, Benutzer, true},
        {"another user's link in the user's folder", Benutzer, geteilt, Anderer, false},
        {"another user's link, folder not sticky", Benutzer, fs::perms::all, Anderer, true},
        {"another user's link, folder not for everyone", Benutzer,
         fs::perms::owner_all | fs::perms::sticky_bit, Anderer, true},
    };
    const std::string fremd = "Das Ziel ist eine Verknüpfung eines anderen Benutzers in einem "
                              "gemeinsamen Ordner; ihr wird nicht gefolgt.";
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        TestOrdner ordner;
        const fs::path o = ordner.Pfad();
        const fs::path ordnerGeteilt = o / "geteilt";
        fs::create_directory(ordnerGeteilt);
        ASSERT_EQ(::chown(ordnerGeteilt.c_str(), fall.ordnerBesitzer, fall.ordnerBesitzer), 0);
        fs::permissions(ordnerGeteilt, fall.ordnerRechte);
        // Puts a link into the shared folder and hands it to the case's owner. lchown changes the
        // link itself; chown would follow it to the target, which does not exist yet at this
        // point.
        const auto verweis = [&](const std::string& name, const fs::path& ziel) {
            const fs::path link = ordnerGeteilt / name;
            fs::create_symlink(ziel, link);
            EXPECT_EQ(::lchown(link.c_str(), fall.linkBesitzer, fall.linkBesitzer), 0);
            return Utf8(link);
        };
        const std::string pdf = verweis("Vorrat.pdf", o / "geheim.pdf");
        const std::string ini = verweis("Kapsolin.ini", o / "geheim.ini");
        DateiSchreiben(o / "geheim.pdf", "geheim");
        DateiSchreiben(o / "geheim.ini", "geheim");
        // The data file named to PdfZielGrund lies outside the shared folder and is a different
        // path from the link of the same name, so the reasons below come from the link rule and
        // not from the rule about the data file's own files.
        const std::string datendatei = ordner.Datei("Kapsolin.ini");

        const std::string grund = PdfZielGrund(pdf, datendatei);
        const std::string ersetzt = DateiErsetzen(pdf, "%PDF neu");
        const DateiErgebnis gespeichert = DatenSpeichern(ini, GespeicherteWerte{}, "10.03.2026");

        EXPECT_EQ(grund, fall.gefolgt ? "" : fremd);
        EXPECT_EQ(ersetzt, fall.gefolgt ? "" : fremd);
        EXPECT_EQ(DateiLesen(o / "geheim.pdf"), fall.gefolgt ? "%PDF neu" : "geheim");
        // The data file's save through the same kind of link decides alike.
        EXPECT_EQ(gespeichert.Erledigt(), fall.gefolgt) << gespeichert.Grund;
        EXPECT_EQ(DateiLesen(o / "geheim.ini") != "geheim", fall.gefolgt);
    }
}

// An existing regular file, a missing one and a dangling link are acceptable; a folder, a pipe and
// a link to a pipe are not. For Datei/neu.pdf the path runs through a regular file as if it were a
// folder, and the reason must say so.
TEST(PdfZiel, onlyARegularOrMissingFileMayBeReplaced) {
    TestOrdner ordner;
    const fs::path o = ordner.Pfad();
    const std::string daten = ordner.Datei("Kapsolin.ini");
    DateiSchreiben(o / "alt.pdf", "%PDF alt");
    fs::create_directory(o / "Ordner.pdf");
    ASSERT_EQ(::mkfifo((o / "Pipe.pdf").c_str(), 0666), 0);
    fs::create_symlink(o / "Pipe.pdf", o / "ZurPipe.pdf");
    fs::create_symlink(o / "fehlt.pdf", o / "Haengend.pdf");
    DateiSchreiben(o / "Datei", "");

    const struct {
        std::string ziel;
        std::string grund;
    } faelle[] = {
        {"alt.pdf", ""},
        {"neu.pdf", ""},
        {"Haengend.pdf", ""},
        {"Ordner.pdf", "Das Ziel ist ein Ordner."},
        {"Pipe.pdf", KeineDatei},
        {"ZurPipe.pdf", KeineDatei},
        {"Datei/neu.pdf", "Das Ziel ist nicht erreichbar: Ein Teil des Pfades ist kein Ordner"},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.ziel);
        EXPECT_EQ(PdfZielGrund(ordner.Datei(fall.ziel), daten), fall.grund);
    }
    // The machine's devices are only looked at.
    for (const char* geraet : {"/dev/null", "/dev/zero", "/dev/full"}) {
        SCOPED_TRACE(geraet);
        EXPECT_EQ(PdfZielGrund(geraet, daten), KeineDatei);
    }
}

class Ersetzen : public testing::Test {
protected:
    std::string Ziel() const { return m_ordner.Datei("Vorrat.pdf"); }
    TestOrdner m_ordner;
};

TEST_F(Ersetzen, aNewFileGetsTheUsersDefaultRightsAReplacedOneKeepsItsOwn) {
    // With umask 027 a new file gets 0640, which is 0666 without the bits of 027. The umask
    // belongs to the whole process, so it is put back before the first expectation.
    const mode_t vorher = ::umask(027);
    const std::string grundNeu = DateiErsetzen(Ziel(), "%PDF neu");
    // The comma operator makes the chmod happen before the second replacement, which therefore
    // finds a file with rights 0604.
    const std::string grundAlt = (::chmod(Ziel().c_str(), 0604), DateiErsetzen(Ziel(), "%PDF 2"));
    ::umask(vorher);

    EXPECT_EQ(grundNeu, "");
    EXPECT_EQ(grundAlt, "");
    EXPECT_EQ(DateiLesen(Ziel()), "%PDF 2");
    // 0604 differs from both other outcomes: a new file would have 0640, and 0604 passed through
    // umask 027 would be 0600.
    EXPECT_EQ(fs::status(Ziel()).permissions(), fs::perms(0604));
    // Nothing beside it.
    EXPECT_EQ(Bestand(m_ordner.Pfad()).size(), 1u);

    const std::string ohneUmaskZiel = m_ordner.Datei("Zweites.pdf");
    // With umask 0 nothing is taken away, so the full 0666 must appear; a temporary file left at
    // the 0600 that mkstemp gives would fail here.
    const mode_t offen = ::umask(0);
    const std::string grund = DateiErsetzen(ohneUmaskZiel, "%PDF");
    ::umask(offen);
    EXPECT_EQ(grund, "");
    EXPECT_EQ(fs::status(ohneUmaskZiel).permissions(), fs::perms(0666));
}

TEST_F(Ersetzen, replacesTheFileALinkLeadsToAndNeverADeviceOrPipe) {
    const fs::path o = m_ordner.Pfad();
    fs::create_directory(o / "echt");
    DateiSchreiben(o / "echt" / "Vorrat.pdf", "%PDF alt");
    fs::create_symlink("echt/Vorrat.pdf", o / "Verweis.pdf");
    EXPECT_EQ(DateiErsetzen(m_ordner.Datei("Verweis.pdf"), "%PDF neu"), "");
    EXPECT_EQ(DateiLesen(o / "echt" / "Vorrat.pdf"), "%PDF neu");
    // The PDF must land in the file behind the link; a rename onto the link's own name would have
    // turned Verweis.pdf into a regular file.
    EXPECT_TRUE(fs::is_symlink(o / "Verweis.pdf"));

    ASSERT_EQ(::mkfifo((o / "Pipe.pdf").c_str(), 0666), 0);
    fs::create_directory(o / "Ordner.pdf");
    // Pairs of a name and the kind Art must still report afterwards. The devices join only where
    // they could be made, so the loop also works for a user without that right.
    std::vector<std::pair<std::string, std::string>> ziele = {{"Pipe.pdf", "Pipe"},
                                                              {"Ordner.pdf", "Ordner"}};
    // Devices like the machine's own, made here: a wrong replace must not hit /dev.
    for (const auto& [name, nummer] : {std::pair{"null", 3u}, {"zero", 5u}, {"full", 7u}}) {
        if (GeraetAnlegen(o / name, nummer)) {
            ziele.emplace_back(name, "Gerät");
        }
    }
    for (const auto& [name, art] : ziele) {
        SCOPED_TRACE(name);
        EXPECT_EQ(DateiErsetzen(m_ordner.Datei(name), "%PDF neu"),
                  art == "Ordner" ? "Das Ziel ist ein Ordner." : KeineDatei);
        EXPECT_EQ(Art(o / name), art);
        if (art == "Gerät") {
            EXPECT_EQ(fs::status(o / name).permissions(), fs::perms(0666));
        }
    }
    // The 3 are echt, echt/Vorrat.pdf and the link Verweis.pdf; everything else must be one of the
    // targets. Without devices that makes 5 entries, with all three 8, and a leftover temporary
    // file would add one.
    EXPECT_EQ(Bestand(o).size(), 3u + ziele.size());
}

// A write that does not reach the disk whole fails and leaves the old file, or none, and no
// temporary file.
TEST_F(Ersetzen, aWriteFlushOrRenameThatFailsLeavesTheOldFileAndSaysWhyInGerman) {
    // Larger than the 4096 bytes of the first case, so that failure strikes in the middle of the
    // content.
    const std::string inhalt(100000, 'P');
    const struct {
        const char* fall;
        std::function<Systemaufrufe()> aufrufe; // fresh for every run: they count
        std::string grund;
    } faelle[] = {
        {"disk full after 4 KiB", [] { return SchreibenBricht(4096, ENOSPC); },
         "Die Datei kann nicht geschrieben werden: Kein Platz mehr auf dem Datenträger"},
        {"disk full at once", [] { return SchreibenBricht(0, ENOSPC); },
         "Die Datei kann nicht geschrieben werden: Kein Platz mehr auf dem Datenträger"},
        {"flush fails", [] { return FlushBricht(1, EIO); },
         "Die Datei kann nicht auf den Datenträger geschrieben werden: Ein-/Ausgabefehler"},
        {"rename fails", [] { return UmbenennenBricht(EACCES); },
         "Die Datei kann nicht ersetzt werden: Keine Berechtigung"},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.fall);
        for (const bool vorhanden : {true, false}) {
            SCOPED_TRACE(vorhanden ? "over an old file" : "as a new file");
            TestOrdner ordner;
            const std::string ziel = ordner.Datei("Vorrat.pdf");
            if (vorhanden) {
                DateiSchreiben(ziel, "%PDF alt");
            }
            // The listing pairs each name with its content, so comparing two of them finds changed
            // bytes as well as added or missing files.
            const auto vorher = Bestand(ordner.Pfad());
            std::string grund;
            {
                // The replaced system calls live only in this block, so listing and reading the
                // folder afterwards is not affected by them.
                const AufrufeErsetzt ersetzt(fall.aufrufe());
                grund = DateiErsetzen(ziel, inhalt);
            }
            EXPECT_EQ(grund, fall.grund);
            // The names only: the old bytes would flood the report.
            const auto nachher = Bestand(ordner.Pfad());
            std::string namen;
            for (const auto& [name, inhalt] : nachher) {
                namen += name + " (" + std::to_string(inhalt.size()) + " bytes) ";
            }
            EXPECT_TRUE(nachher == vorher) << namen;
        }
    }
}

TEST_F(Ersetzen, aFolderThatMayNotBeWrittenSaysSoInGerman) {
    fs::create_directory(m_ordner.Pfad() / "zu");
    const std::string ziel = m_ordner.Datei("zu/Vorrat.pdf");
    std::string grund;
    {
        ::chmod((m_ordner.Pfad() / "zu").c_str(), 0555);
        // Root may write into a folder with rights 0555, so the replacement runs as an ordinary
        // user to meet the refusal. The object lives only in this block; what follows runs without
        // it.
        const AlsGewoehnlicherBenutzer benutzer(m_ordner.Pfad());
        grund = DateiErsetzen(ziel, "%PDF");
    }
    EXPECT_EQ(grund, "Die Datei kann nicht angelegt werden: Keine Berechtigung");
    EXPECT_FALSE(fs::exists(ziel));
    // Here the folder itself is missing: the step that fails is the same, creating the file, but
    // the system's reason after the colon differs.
    EXPECT_EQ(DateiErsetzen(m_ordner.Datei("fehlt/Vorrat.pdf"), "%PDF"),
              "Die Datei kann nicht angelegt werden: Datei oder Ordner nicht vorhanden");
}
