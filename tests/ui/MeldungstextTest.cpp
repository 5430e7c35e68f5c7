/*
 * Checks that names, paths and tooltip texts of any length stay within the widths the interface
 * allows. Each test passes the cases of a table to one function together with the application's
 * font or its metrics, and measures the result with that same font, so both sides of a width check
 * agree. Besides the width, the result is held against the input, so that lost characters and
 * split surrogate pairs show up too.
 */
#include "Meldungstext.h"

#include <QApplication>
#include <QFontMetrics>
#include <gtest/gtest.h>

namespace {

// Repeats the part until the text is long enough, then cuts it to exactly `laenge` UTF-16 units:
// 200 units of the 18-letter "Hydrochlorothiazid" take 12 copies, 216 letters, with the last copy
// cut. `teil` must not be empty, or the loop would not end. An odd length would split an emoji.
QString Wiederholt(const QString& teil, qsizetype laenge) {
    QString text;
    while (text.size() < laenge) {
        text += teil;
    }
    return text.left(laenge);
}

// No lone half of a surrogate pair: a cut between them would show as a broken character.
bool Ganz(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && (i + 1 == text.size() || !text[i + 1].isLowSurrogate())) {
            return false;
        }
        if (text[i].isLowSurrogate() && (i == 0 || !text[i - 1].isHighSurrogate())) {
            return false;
        }
    }
    return true;
}

} // namespace

TEST(Meldungstext, aNameKeepsItsBeginningAndFitsTheWidthOfABoxLine) {
    const QFontMetrics schrift(QApplication::font());
    const QString emoji = QString::fromUtf8("\xF0\x9F\x92\x8A"); // U+1F48A, two UTF-16 units
    const struct {
        const char* fall;
        QString name;
        bool gekuerzt;
    } faelle[] = {
        {"short", "Ramipril 5 mg", false},
        {"blanks only", "   ", false},
        {"empty", "", false},
        {"many words", Wiederholt("Wort ", 5000), true},
        {"one word", Wiederholt("Hydrochlorothiazid", 200), true},
        {"surrogate pairs", Wiederholt(emoji, 400), true},
        {"looks like markup", "<b>" + Wiederholt("X", 300) + "</b>", true},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.fall);
        const QString gezeigt = NameKuerzen(fall.name, schrift);
        EXPECT_LE(schrift.horizontalAdvance(gezeigt), BreitestesWort);
        EXPECT_TRUE(Ganz(gezeigt));
        if (!fall.gekuerzt) {
            EXPECT_EQ(gezeigt, fall.name);
            continue;
        }
        // Asserted, not just expected, because the next check removes the last character as the
        // ellipsis.
        ASSERT_TRUE(gezeigt.endsWith("…")) << gezeigt.toStdString();
        EXPECT_TRUE(fall.name.startsWith(gezeigt.chopped(1))) << gezeigt.toStdString();
        // Hardly less than the width allows.
        EXPECT_GT(schrift.horizontalAdvance(gezeigt), BreitestesWort - 40) << gezeigt.toStdString();
    }
}

TEST(Meldungstext, aPathKeepsEveryCharacterInLinesThatFitBrokenAfterItsSeparators) {
    const QFontMetrics schrift(QApplication::font());
    // 60 letters without a separator, too wide for one line, so a break has to fall inside the
    // folder's name.
    const QString ordner = Wiederholt("Ordner", 60);
    const struct {
        const char* fall;
        QString pfad;
        int zeilen;
        bool nachTrennern; // every line but the last ends after a separator
    } faelle[] = {
        {"short", "/home/anna/Kapsolin.ini", 1, true},
        {"long", "/home/anna/Eigene Dateien/Medikamente/Vorrat/2026/Kapsolin/Kapsolin.ini", 3,
         true},
        {"Windows", "C:\\Users\\Anna\\AppData\\Roaming\\Kapsolin\\Unterordner\\Kapsolin.ini", 2,
         true},
        {"a folder wider than a line", "/mnt/" + ordner + "/Kapsolin.ini", 3, false},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.fall);
        const QString gezeigt = PfadUmbrechen(fall.pfad, schrift);
        const QStringList zeilen = gezeigt.split('\n');
        EXPECT_EQ(zeilen.size(), fall.zeilen) << gezeigt.toStdString();
        // Joined without a separator the lines give the path again: line breaks are all that was
        // added.
        EXPECT_EQ(zeilen.join(QString()), fall.pfad);
        for (qsizetype i = 0; i < zeilen.size(); ++i) {
            EXPECT_LE(schrift.horizontalAdvance(zeilen[i]), BreitestesWort)
                << zeilen[i].toStdString();
            if (fall.nachTrennern && i + 1 < zeilen.size()) {
                EXPECT_TRUE(zeilen[i].endsWith('/') || zeilen[i].endsWith('\\'))
                    << zeilen[i].toStdString();
            }
        }
    }
}

TEST(Meldungstext, aTooltipShowsTheTextInReadableLinesAndAnAbsurdOneByItsBeginning) {
    const QFont schrift = QApplication::font();
    const QFontMetrics masse(schrift);
    const QString emoji = QString::fromUtf8("\xF0\x9F\x92\x8A");
    const QString lang = Wiederholt("Acetylsalicylsaeure ", 200);
    // A plain cut after 400 units would keep the A, 199 whole pairs and the first half of the next
    // one. The last case therefore expects 399 units and the ellipsis.
    const struct {
        const char* fall;
        QString text;
        QString gezeigt;
    } faelle[] = {
        {"short", "Ramipril", "Ramipril"},
        {"200 characters in words", lang, lang},
        {"200 characters without a blank", Wiederholt("Hydrochlorothiazid", 200),
         Wiederholt("Hydrochlorothiazid", 200)},
        {"5000 characters", Wiederholt("Wort ", 5000), Wiederholt("Wort ", TooltipZeichen) + "…"},
        // 401 units: the pair at the cut stays whole, so the cut falls before it.
        {"a surrogate pair at the cut", "A" + Wiederholt(emoji, TooltipZeichen),
         "A" + Wiederholt(emoji, TooltipZeichen - 2) + "…"},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.fall);
        const QStringList zeilen = TooltipZeilen(fall.text, schrift);
        EXPECT_EQ(zeilen.join(QString()), fall.gezeigt);
        for (const QString& zeile : zeilen) {
            // The blank at a break stays on its line, so that the joined lines give the text
            // again, but it does not count for the width.
            EXPECT_LE(masse.horizontalAdvance(zeile.trimmed()), TooltipBreite)
                << zeile.toStdString();
            EXPECT_TRUE(Ganz(zeile));
        }
        // Lines filled well: the text does not break up into more lines than its width needs.
        EXPECT_LE(zeilen.size(), masse.horizontalAdvance(fall.gezeigt) / (TooltipBreite - 60) + 1);
    }
}
