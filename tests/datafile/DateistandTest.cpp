// The check that a save does not replace another program's change: the file as a window last read
// or wrote it, compared with the file on the disk.

#include "BlockweiseLesen.h"
#include "Datendatei.h"
#include "Systemfehler.h"
#include "TestHilfen.h"

#include <gtest/gtest.h>
#include <optional>
#ifndef _WIN32
#include <unistd.h>
#endif

using namespace kapsolin;
using namespace kapsolin::test;

namespace {

GespeicherteWerte Neu() {
    GespeicherteWerte werte;
    werte.Zeilen[0] = {"Ramipril", "1 tgl.", "99"};
    return werte;
}

const std::string Alt = "LetztesDatum=01.02.2026\r\nMedikament1=Ramipril\r\n";

// Data longer than the reader's first block, so that the end-of-data byte lies in a later one.
const std::string Lang = Alt + "Medikament2=" + std::string(70000, 'x') + "\r\n";

// Data of exactly `bloecke` of the reader's blocks, ending in a line end.
std::string Bloecke(std::size_t bloecke) {
    const std::size_t fuellung = bloecke * LeseBlockGroesse - Alt.size() - 14;
    return Alt + "Medikament2=" + std::string(fuellung, 'x') + "\r\n";
}

TEST(Dateistand, onlyTheDataBeforeAnEndOfDataByteCounts) {
    const TestOrdner ordner;
    const std::string pfad = ordner.Datei("Kapsolin.ini");
    // A folder in the file's place.
    const std::string Ordner = "<Ordner>";
    const struct {
        const char* name;
        std::optional<std::string> datei; // none: no file
        Dateistand erwartet;
        DateiStatus status;
    } faelle[] = {
        {"same bytes", Alt, {true, Alt}, DateiStatus::Erledigt},
        {"one byte changed",
         "LetztesDatum=01.02.2026\r\nMedikament1=Ramiprim\r\n",
         {true, Alt},
         DateiStatus::Geaendert},
        {"a line added", Alt + "Vorrat1=5\r\n", {true, Alt}, DateiStatus::Geaendert},
        {"cut short", Alt.substr(0, 20), {true, Alt}, DateiStatus::Geaendert},
        {"emptied", "", {true, Alt}, DateiStatus::Geaendert},
        {"deleted", std::nullopt, {true, Alt}, DateiStatus::Geloescht},
        {"an empty file deleted", std::nullopt, {true, ""}, DateiStatus::Geloescht},
        {"still none", std::nullopt, {false, ""}, DateiStatus::Erledigt},
        {"made since", "", {false, ""}, DateiStatus::Geaendert},
        {"something behind the end-of-data byte",
         Alt + "\x1A" + "Rest",
         {true, Alt},
         DateiStatus::Erledigt},
        {"expected with an end-of-data byte",
         Alt,
         {true, Alt + "\x1A" + "alt"},
         DateiStatus::Erledigt},
        {"the end-of-data byte moved", "\x1A" + Alt, {true, Alt}, DateiStatus::Geaendert},
        {"the end-of-data byte past the first block, junk behind it into the next",
         Lang + "\x1A" + std::string(70000, 'y'),
         {true, Lang},
         DateiStatus::Erledigt},
        {"a folder in the file's place", Ordner, {true, Alt}, DateiStatus::Fehler},
        // Left by an in-place save cut short after its first step: the new lines lie behind the
        // first end-of-data byte and end in one of their own.
        {"other lines between the first and a second end-of-data byte",
         Alt + "\x1A" + "Vorrat1=5\r\n\x1A",
         {true, Alt + "\x1A" + "Vorrat1=6\r\n\x1A"},
         DateiStatus::Erledigt},
        {"exactly one block, unchanged", Bloecke(1), {true, Bloecke(1)}, DateiStatus::Erledigt},
        {"exactly one block, a line added behind it",
         Bloecke(1) + "Vorrat1=5\r\n",
         {true, Bloecke(1)},
         DateiStatus::Geaendert},
        {"exactly two blocks, a line added behind them",
         Bloecke(2) + "Vorrat1=5\r\n",
         {true, Bloecke(2)},
         DateiStatus::Geaendert},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        fs::remove_all(AusUtf8(pfad));
        if (fall.datei == Ordner) {
            fs::create_directory(AusUtf8(pfad));
        } else if (fall.datei) {
            DateiSchreiben(AusUtf8(pfad), *fall.datei);
        }
        EXPECT_EQ(DateistandPruefen(pfad, &fall.erwartet).Status, fall.status);
        EXPECT_TRUE(DateistandPruefen(pfad, nullptr).Erledigt());
    }
}

TEST(Dateistand, readingKeepsWhatASaveCompares) {
    const TestOrdner ordner;
    const std::string pfad = ordner.Datei("Kapsolin.ini");
    const std::string gross = Alt + "Medikament2=" + std::string(200000, 'x') + "\r\n\x1A" + "Rest";
    for (const std::optional<std::string>& datei :
         {std::optional<std::string>(), std::optional<std::string>(gross)}) {
        fs::remove(AusUtf8(pfad));
        if (datei) {
            DateiSchreiben(AusUtf8(pfad), *datei);
        }
        GespeicherteWerte werte;
        Dateistand stand{!datei, "alt"};
        DatenLaden(pfad, werte, &stand);
        EXPECT_EQ(stand.Vorhanden, datei.has_value());
        EXPECT_EQ(stand.Daten, datei ? datei->substr(0, datei->find('\x1A')) : "");
        EXPECT_TRUE(DateistandPruefen(pfad, &stand).Erledigt());
    }
}

// Nothing is written over another program's change, on either way of writing, and nothing of
// the attempt is left.
TEST(Dateistand, aSaveOverAChangedFileWritesNothing) {
#ifdef _WIN32
    // The in-place way is taken where the folder cannot be written, which takes another user.
    const bool wege[] = {false};
#else
    const bool wege[] = {false, true};
#endif
    for (const bool anOrtUndStelle : wege) {
        SCOPED_TRACE(anOrtUndStelle ? "in place" : "through a temporary file");
        const TestOrdner ordner;
        const std::string pfad = ordner.Datei("Kapsolin.ini");
        DateiSchreiben(AusUtf8(pfad), Alt + "Vorrat1=111\r\n");
        const Dateistand gelesen{true, Alt};
#ifndef _WIN32
        std::optional<AlsGewoehnlicherBenutzer> gast;
        if (anOrtUndStelle) {
            ASSERT_EQ(::chown(pfad.c_str(), ::getuid() == 0 ? 65534 : ::getuid(), -1), 0);
            gast.emplace(ordner.Pfad());
            fs::permissions(ordner.Pfad(), fs::perms::owner_read | fs::perms::owner_exec);
        }
#endif
        const auto vorher = Bestand(ordner.Pfad());

        const DateiErgebnis ergebnis = DatenSpeichern(pfad, Neu(), "03.02.2026", false, &gelesen);
        EXPECT_EQ(ergebnis.Status, DateiStatus::Geaendert);
        EXPECT_EQ(ergebnis.Grund, "Kapsolin.ini wurde seit dem \xC3\x96"
                                  "ffnen oder letzten Speichern von einem anderen "
                                  "Programm ge\xC3\xA4ndert.");
        EXPECT_EQ(Bestand(ordner.Pfad()), vorher);

        // Unchanged, the same save goes ahead.
        const Dateistand jetzt{true, Alt + "Vorrat1=111\r\n"};
        EXPECT_TRUE(DatenSpeichern(pfad, Neu(), "03.02.2026", false, &jetzt).Erledigt());
        EXPECT_EQ(DateiLesen(pfad), Dateiinhalt(Neu(), "03.02.2026"));
        fs::permissions(ordner.Pfad(), fs::perms::owner_all);
    }
}

} // namespace
