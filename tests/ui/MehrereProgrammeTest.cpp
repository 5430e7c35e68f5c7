// One data file, several programs: a second window on it, or another program writing it while the
// window is open, must not undo a change without a word.

#include "Dateisperre.h"
#include "Fenster.h"
#include "Systemfehler.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <filesystem>

namespace {

const QString Geaendert =
    "Kapsolin.ini wurde seit dem Öffnen oder letzten Speichern von einem anderen Programm geändert."
    "\r\n„Neu laden“ zeigt die Datei, wie sie jetzt ist; was hier eingegeben und nicht "
    "gespeichert wurde, geht dabei verloren.";
const QString Geloescht = "Kapsolin.ini wurde seit dem Öffnen oder letzten Speichern von einem "
                          "anderen Programm gelöscht.";
const QStringList DreiKnoepfe{"Trotzdem speichern", "Neu laden", "Abbrechen"};

const std::string Gelesen =
    Datei({"LetztesDatum=10.03.2026", "Medikament1=Ramipril", "Einnahme1=1 tgl.", "Vorrat1=20"});
const std::string VonAnderen =
    Datei({"LetztesDatum=10.03.2026", "Medikament1=Ramipril", "Einnahme1=1 tgl.", "Vorrat1=111"});
// What the window saves after the user has set the stock to 99.
const std::string Getippt =
    Datei({"LetztesDatum=10.03.2026", "Medikament1=Ramipril", "Einnahme1=1 tgl.", "Vorrat1=99"});

} // namespace

class MehrereProgrammeTest : public FensterTest {
protected:
    bool ImBearbeitungsmodus() const {
        return Element<QPushButton>("Button_Bearbeiten")->text() == "Speichern";
    }
    // Another program writes the data file: `inhalt`, or removes it when nothing is given.
    void AnderesProgrammSchreibt(const std::optional<std::string>& inhalt) {
        if (!inhalt) {
            ASSERT_EQ(QProcess::execute("rm", {IniPfad()}), 0);
            return;
        }
        QTemporaryDir anderswo;
        const QString quelle = anderswo.filePath("neu.ini");
        QFile datei(quelle);
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
        datei.write(inhalt->data(), static_cast<qint64>(inhalt->size()));
        datei.close();
        ASSERT_EQ(QProcess::execute("cp", {quelle, IniPfad()}), 0);
    }
    QStringList DateienImOrdner() const {
        return QDir(m_ordner.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    }
};

TEST_F(MehrereProgrammeTest, aSecondWindowOnTheSameFileIsRefused) {
    DateiSchreiben(Gelesen);
    kapsolin::Dateisperre andererStart(IniPfad().toStdString());
    ASSERT_EQ(andererStart.Sperren(), kapsolin::Sperrergebnis::Gesperrt);

    Erzeugen();
    EXPECT_FALSE(m_fenster->AlleinOeffnen());
    ASSERT_EQ(m_beobachter.boxen.size(), 1u);
    const GezeigteBox& box = m_beobachter.boxen[0];
    EXPECT_EQ(box.titel, "Fehler");
    EXPECT_EQ(box.text, "Kapsolin ist bereits geöffnet.");
    EXPECT_TRUE(box.nurOk);
    EXPECT_TRUE(box.ohneSymbol);
    EXPECT_FALSE(m_fenster->isVisible());
    EXPECT_EQ(*DateiLesen(), Gelesen);
}

TEST_F(MehrereProgrammeTest, theWindowHoldsTheLockForItsWholeLife) {
    DateiSchreiben(Gelesen);
    Erzeugen();
    ASSERT_TRUE(m_fenster->AlleinOeffnen());
    Zeigen();
    Klicken("Button_Bearbeiten");
    Eintippen(Vorrat(1), "99");
    Klicken("Button_Bearbeiten");
    EXPECT_EQ(*DateiLesen(), Getippt);

    kapsolin::Dateisperre zweiterStart(IniPfad().toStdString());
    EXPECT_EQ(zweiterStart.Sperren(), kapsolin::Sperrergebnis::BereitsGeoeffnet);
    Beenden();
    EXPECT_EQ(DateienImOrdner(), QStringList{"Kapsolin.ini"});
    EXPECT_EQ(zweiterStart.Sperren(), kapsolin::Sperrergebnis::Gesperrt);
}

// The installed program keeps its file in a folder of the user's configuration: at the first start
// the lock makes it, so a second start is refused before anything is saved.
TEST_F(MehrereProgrammeTest, aMissingFolderIsMadeForTheLockAtTheFirstStart) {
    const QString ordner = m_ordner.filePath("Kapsolin");
    ErzeugenIn(ordner, true);
    ASSERT_TRUE(m_fenster->AlleinOeffnen());
    EXPECT_TRUE(QFileInfo(ordner).isDir());
    kapsolin::Dateisperre zweiterStart(QDir(ordner).filePath("Kapsolin.ini").toStdString());
    EXPECT_EQ(zweiterStart.Sperren(), kapsolin::Sperrergebnis::BereitsGeoeffnet);

    m_fenster->show();
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_beobachter.boxen.size() == 1; }));
    Eintippen(Name(1), "Ramipril");
    DosisWaehlen(1, 3);
    Eintippen(Vorrat(1), "20");
    Klicken("Button_Bearbeiten");
    EXPECT_FALSE(ImBearbeitungsmodus());
    EXPECT_TRUE(QFileInfo::exists(QDir(ordner).filePath("Kapsolin.ini")));
}

// Something that can never be a lock in the lock's place is named, not taken for a running window.
TEST_F(MehrereProgrammeTest, aFolderInTheLocksPlaceIsNamedInTheBox) {
    DateiSchreiben(Gelesen);
    ASSERT_TRUE(QDir(m_ordner.path()).mkdir("Kapsolin.ini.lock"));
    Erzeugen();
    EXPECT_FALSE(m_fenster->AlleinOeffnen());
    ASSERT_EQ(m_beobachter.boxen.size(), 1u);
    // The path follows, shortened in the middle where it is wider than the box.
    EXPECT_TRUE(m_beobachter.boxen[0].text.startsWith(
        "Kapsolin.ini.lock ist kein Sperrvermerk: bitte entfernen.\r\n/"))
        << m_beobachter.boxen[0].text.toStdString();
    EXPECT_TRUE(m_beobachter.boxen[0].text.endsWith(".ini.lock"));
}

// A read-only medium: no lock can be made, and the list is still shown.
TEST_F(MehrereProgrammeTest, aFolderWhereNoLockCanBeMadeDoesNotStopTheStart) {
    DateiSchreiben(Gelesen);
    const kapsolin::test::AlsGewoehnlicherBenutzer gast(m_ordner.path().toStdString());
    std::filesystem::permissions(m_ordner.path().toStdString(),
                                 std::filesystem::perms::owner_read |
                                     std::filesystem::perms::owner_exec);
    Erzeugen();
    EXPECT_TRUE(m_fenster->AlleinOeffnen());
    EXPECT_TRUE(m_beobachter.boxen.empty());
    Zeigen();
    EXPECT_EQ(Vorrat(1)->text(), "20");
    Beenden();
    std::filesystem::permissions(m_ordner.path().toStdString(), std::filesystem::perms::owner_all);
}

TEST_F(MehrereProgrammeTest, aSaveOverAnotherProgramsChangeAsksFirst) {
    const struct {
        const char* name;
        std::optional<std::string> vorher;  // the file at start; none: first use
        std::optional<std::string> nachher; // what the other program leaves; none: deleted
        QString text;
        QStringList knoepfe; // a deleted file has nothing to load again
    } faelle[] = {
        {"changed", Gelesen, VonAnderen, Geaendert, DreiKnoepfe},
        {"deleted", Gelesen, std::nullopt, Geloescht, {"Trotzdem speichern", "Abbrechen"}},
        {"made while a first use was open", std::nullopt, VonAnderen, Geaendert, DreiKnoepfe},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        QFile::remove(IniPfad());
        if (fall.vorher) {
            DateiSchreiben(*fall.vorher);
        }
        m_beobachter.boxen.clear();
        Starten();
        if (fall.vorher) {
            Klicken("Button_Bearbeiten");
        } else {
            Eintippen(Name(1), "Ramipril");
            DosisWaehlen(1, 3);
            m_beobachter.boxen.clear();
        }
        Eintippen(Vorrat(1), "99");
        AnderesProgrammSchreibt(fall.nachher);
        const std::optional<std::string> anderer = DateiLesen();

        // Abbrechen, with the button, Escape or Return: nothing written, edit mode and the typed
        // stock kept.
        m_beobachter.boxAntworten = {QString("Abbrechen"), Qt::Key_Escape, Qt::Key_Return};
        for (int versuch = 0; versuch < 3; ++versuch) {
            SCOPED_TRACE(versuch);
            Klicken("Button_Bearbeiten");
            ASSERT_EQ(m_beobachter.boxen.size(), static_cast<std::size_t>(versuch + 1));
            const GezeigteBox& box = m_beobachter.boxen.back();
            EXPECT_EQ(box.titel, "Fehler");
            EXPECT_EQ(box.text, fall.text);
            EXPECT_TRUE(box.ohneSymbol);
            EXPECT_EQ(box.knopftexte, fall.knoepfe);
            EXPECT_EQ(box.standardknopf, "Abbrechen");
            EXPECT_EQ(box.escapeknopf, "Abbrechen");
            EXPECT_EQ(DateiLesen(), anderer);
            EXPECT_TRUE(ImBearbeitungsmodus());
            EXPECT_TRUE(Bearbeitbar());
            EXPECT_EQ(Vorrat(1)->text(), "99");
            EXPECT_EQ(DateienImOrdner(), anderer ? QStringList{"Kapsolin.ini"} : QStringList{});
        }

        m_beobachter.boxAntworten = {QString("Trotzdem speichern")};
        Klicken("Button_Bearbeiten");
        EXPECT_EQ(m_beobachter.boxen.size(), 4u);
        EXPECT_EQ(DateiLesen(), Getippt);
        EXPECT_FALSE(ImBearbeitungsmodus());

        // What this window wrote is what it now expects: the next save asks nothing.
        Klicken("Button_Bearbeiten");
        Eintippen(Vorrat(1), "98");
        Klicken("Button_Bearbeiten");
        EXPECT_EQ(m_beobachter.boxen.size(), 4u);
        EXPECT_FALSE(ImBearbeitungsmodus());
        Beenden();
    }
}

// "Neu laden" drops what was typed and shows the other program's list as the start would, in
// view mode; nothing is written.
TEST_F(MehrereProgrammeTest, reloadingShowsTheOtherProgramsListAndDropsTheTyping) {
    DateiSchreiben(Gelesen);
    Starten();
    Klicken("Button_Bearbeiten");
    Eintippen(Name(1), "Ramipril neu");
    Eintippen(Vorrat(1), "99");
    AnderesProgrammSchreibt(VonAnderen);
    m_beobachter.boxen.clear();
    m_beobachter.boxAntworten = {QString("Neu laden")};
    Klicken("Button_Bearbeiten");
    ASSERT_EQ(m_beobachter.boxen.size(), 1u);
    EXPECT_EQ(m_beobachter.boxen[0].knopftexte, DreiKnoepfe);
    EXPECT_FALSE(ImBearbeitungsmodus());
    EXPECT_FALSE(Bearbeitbar());
    EXPECT_EQ(Name(1)->text(), "Ramipril");
    EXPECT_EQ(Vorrat(1)->text(), "111");
    EXPECT_EQ(Tage(1)->text(), "111");
    EXPECT_EQ(DateiLesen(), VonAnderen);

    // The list loaded again is what the next save compares with: it asks nothing.
    Klicken("Button_Bearbeiten");
    Eintippen(Vorrat(1), "99");
    Klicken("Button_Bearbeiten");
    EXPECT_EQ(m_beobachter.boxen.size(), 1u);
    EXPECT_EQ(DateiLesen(), Getippt);
}

// The same bytes written again, or bytes behind the end-of-data byte, which no reader takes: the
// list is as the window read it, and the save goes ahead.
TEST_F(MehrereProgrammeTest, aFileThatStillHoldsTheSameListIsSavedWithoutAsking) {
    for (const std::string& nachher : {Gelesen, Gelesen + "\x1A" + "Medikament2=Rest\r\n"}) {
        SCOPED_TRACE(nachher.size());
        DateiSchreiben(Gelesen);
        m_beobachter.boxen.clear();
        Starten();
        Klicken("Button_Bearbeiten");
        Eintippen(Vorrat(1), "99");
        AnderesProgrammSchreibt(nachher);
        Klicken("Button_Bearbeiten");
        EXPECT_TRUE(m_beobachter.boxen.empty());
        EXPECT_EQ(DateiLesen(), Getippt);
        Beenden();
    }
}
