#include "Fenster.h"

#include <QTest>

using kapsolin::Ampelfarbe;

namespace {

const QString Eintrag = "Packung hinzufügen…";

} // namespace

class PackungTest : public FensterTest {
protected:
    bool ImBearbeitungsmodus() const {
        return Element<QPushButton>("Button_Bearbeiten")->text() == "Speichern";
    }
    // Right-clicks the row's stock field and picks the entry; the dialog gets `antworten`.
    void PackungHinzufuegen(int zeile, std::deque<DialogAntwort> antworten) {
        m_beobachter.menuewahl = Eintrag;
        m_beobachter.antworten = std::move(antworten);
        Rechtsklick(Vorrat(zeile));
    }
};

TEST_F(PackungTest, aPackAddsToTheShownStockAndEntersEditMode) {
    const struct {
        const char* datum;
        const char* vorrat; // in the file
        QString angezeigt;  // after the deduction at start
        const char* tabletten;
        QString summe;
    } faelle[] = {
        {"10.03.2026", "20", "20", "50", "70"},
        {"10.03.2026", "0", "0", "30", "30"},
        // Ten days away with five tablets left: the pack first fills the gap.
        {"28.02.2026", "5", "-5", "100000", "99995"},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.tabletten);
        m_beobachter.boxen.clear();
        m_beobachter.menues.clear();
        m_beobachter.dialoge.clear();
        DateiSchreiben(Zeilen({std::string("LetztesDatum=") + fall.datum, "Medikament3=Ramipril",
                               "Einnahme3=1 tgl.", std::string("Vorrat3=") + fall.vorrat}));
        Starten();
        ASSERT_EQ(Vorrat(3)->text(), fall.angezeigt);
        const QString tage = Tage(3)->text(), datum = Datum(3)->text();
        const Ampelfarbe licht = Licht(3)->Fuellfarbe();

        PackungHinzufuegen(3, {{fall.tabletten, Qt::Key_Return}});

        ASSERT_EQ(m_beobachter.menues.size(), 1u);
        EXPECT_EQ(m_beobachter.menues[0].value(0), Eintrag);
        // The field's usual entries follow.
        EXPECT_GT(m_beobachter.menues[0].size(), 1);
        ASSERT_EQ(m_beobachter.dialoge.size(), 1u);
        EXPECT_EQ(m_beobachter.dialoge[0].titel, "Packung hinzufügen");
        EXPECT_EQ(m_beobachter.dialoge[0].texte,
                  QStringList{"Wie viele Tabletten kommen zu Ramipril dazu?"});
        EXPECT_EQ(m_beobachter.dialoge[0].knoepfe, (QStringList{"OK", "Abbrechen"}));
        EXPECT_TRUE(m_beobachter.boxen.empty());
        EXPECT_EQ(Vorrat(3)->text(), fall.summe);
        EXPECT_TRUE(ImBearbeitungsmodus());
        EXPECT_TRUE(Bearbeitbar());
        // Days, date and light follow only with the save.
        EXPECT_EQ(Tage(3)->text(), tage);
        EXPECT_EQ(Datum(3)->text(), datum);
        EXPECT_EQ(Licht(3)->Fuellfarbe(), licht);

        Klicken("Button_Bearbeiten");
        EXPECT_EQ(DateiLesen(),
                  Zeilen({"LetztesDatum=10.03.2026", "Medikament3=Ramipril", "Einnahme3=1 tgl.",
                          "Vorrat3=" + fall.summe.toStdString()}));
        EXPECT_EQ(Tage(3)->text(), fall.summe);
        m_fenster.reset();
    }
}

TEST_F(PackungTest, cancelOrNoValidNumberChangesNothing) {
    const std::string datei = Zeilen(
        {"LetztesDatum=10.03.2026", "Medikament1=Ramipril", "Einnahme1=1 tgl.", "Vorrat1=20"});
    DateiSchreiben(datei);
    Starten();
    // Nothing typed, then 0: OK stays off and Return does nothing; Escape cancels.
    PackungHinzufuegen(1, {{"", Qt::Key_Return}, {"0", Qt::Key_Return}, {"", Qt::Key_Escape}});
    EXPECT_EQ(m_beobachter.dialoge.size(), 3u);
    EXPECT_EQ(Vorrat(1)->text(), "20");
    EXPECT_FALSE(ImBearbeitungsmodus());
    EXPECT_TRUE(m_beobachter.boxen.empty());
    EXPECT_EQ(DateiLesen(), datei);
}

TEST_F(PackungTest, aStockThatIsNoNumberOrWouldOverflowIsRefused) {
    const struct {
        QString vorrat;
        QString box;
        size_t dialoge;
    } faelle[] = {
        {"abc",
         "Der aktuelle Vorrat von Ramipril ist keine Zahl.\r\n"
         "Bitte zuerst den Vorrat als Zahl eintragen.",
         0},
        {"",
         "Der aktuelle Vorrat von Ramipril ist keine Zahl.\r\n"
         "Bitte zuerst den Vorrat als Zahl eintragen.",
         0},
        {"12 ",
         "Der aktuelle Vorrat von Ramipril ist keine Zahl.\r\n"
         "Bitte zuerst den Vorrat als Zahl eintragen.",
         0},
        {"2147483600", "Der Vorrat von Ramipril wäre mit dieser Packung zu groß.", 1},
        // Beyond 32 bits: read as a number it would wrap around, 4294967306 into 10.
        {"4294967306",
         "Der aktuelle Vorrat von Ramipril ist zu groß.\r\nBitte zuerst den Vorrat berichtigen.",
         0},
        {"-4294967306",
         "Der aktuelle Vorrat von Ramipril ist zu groß.\r\nBitte zuerst den Vorrat berichtigen.",
         0},
    };
    DateiSchreiben(Zeilen(
        {"LetztesDatum=10.03.2026", "Medikament1=Ramipril", "Einnahme1=1 tgl.", "Vorrat1=20"}));
    Starten();
    Klicken("Button_Bearbeiten");
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.vorrat.toStdString());
        m_beobachter.boxen.clear();
        m_beobachter.dialoge.clear();
        Eintippen(Vorrat(1), fall.vorrat);
        PackungHinzufuegen(1, {{"100", Qt::Key_Return}});
        ASSERT_EQ(m_beobachter.boxen.size(), 1u);
        EXPECT_EQ(m_beobachter.boxen[0].titel, "Fehler");
        EXPECT_EQ(m_beobachter.boxen[0].text, fall.box);
        EXPECT_TRUE(m_beobachter.boxen[0].nurOk);
        EXPECT_TRUE(m_beobachter.boxen[0].ohneSymbol);
        EXPECT_EQ(m_beobachter.dialoge.size(), fall.dialoge);
        EXPECT_EQ(Vorrat(1)->text(), fall.vorrat);
    }
}

TEST_F(PackungTest, onlyARowWithANameOffersIt) {
    DateiSchreiben(Zeilen({"LetztesDatum=10.03.2026", "Medikament1= ", "Einnahme1=1 tgl.",
                           "Vorrat1=20", "Einnahme2=1 tgl.", "Vorrat2=7"}));
    Starten();
    const struct {
        int zeile;
        bool angeboten;
    } faelle[] = {{1, true}, {2, false}, {3, false}};
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.zeile);
        m_beobachter.menues.clear();
        m_beobachter.menuewahl.clear();
        Rechtsklick(Vorrat(fall.zeile));
        ASSERT_EQ(m_beobachter.menues.size(), 1u);
        EXPECT_EQ(m_beobachter.menues[0].contains(Eintrag), fall.angeboten);
        EXPECT_FALSE(m_beobachter.menues[0].isEmpty());
    }
    EXPECT_TRUE(m_beobachter.dialoge.empty());
    EXPECT_FALSE(ImBearbeitungsmodus());
}

// Names come from the user: one that looks like markup is shown as typed in every box naming it.
TEST_F(PackungTest, aNameThatLooksLikeMarkupIsShownLiterallyInEveryBox) {
    const QString name = "<b>X</b>";
    const struct {
        QString vorrat;
        QString box;
    } faelle[] = {
        {"abc", "Der aktuelle Vorrat von <b>X</b> ist keine Zahl.\r\n"
                "Bitte zuerst den Vorrat als Zahl eintragen."},
        {"4294967306",
         "Der aktuelle Vorrat von <b>X</b> ist zu groß.\r\nBitte zuerst den Vorrat berichtigen."},
        {"2147483600", "Der Vorrat von <b>X</b> wäre mit dieser Packung zu groß."},
    };
    DateiSchreiben(Zeilen({"LetztesDatum=10.03.2026", "Medikament1=" + name.toStdString(),
                           "Einnahme1=1 tgl.", "Vorrat1=20"}));
    Starten();
    Klicken("Button_Bearbeiten");
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.vorrat.toStdString());
        m_beobachter.boxen.clear();
        Eintippen(Vorrat(1), fall.vorrat);
        PackungHinzufuegen(1, {{"100", Qt::Key_Return}});
        ASSERT_EQ(m_beobachter.boxen.size(), 1u);
        EXPECT_EQ(m_beobachter.boxen[0].text, fall.box);
        EXPECT_TRUE(m_beobachter.boxen[0].woertlich);
    }
    m_beobachter.boxen.clear();
    DosisWaehlen(1, 0);
    Klicken("Button_Bearbeiten");
    ASSERT_EQ(m_beobachter.boxen.size(), 1u);
    EXPECT_EQ(m_beobachter.boxen[0].text, "Keine Dosis für <b>X</b> gewählt\r\n");
    EXPECT_TRUE(m_beobachter.boxen[0].woertlich);
}
