/*
 * Fits texts into a pixel width, measured in the font the caller passes. Words and names lose
 * characters to "…", a path only gains line breaks, and a tooltip is cut by length and then
 * wrapped. Names and tooltips first go through a cut by code units, so the costly measuring or
 * layout sees a bounded text.
 */
#include "Meldungstext.h"

#include <QFontMetrics>
#include <QTextBoundaryFinder>
#include <QTextLayout>

namespace {

const QString Auslassung = QStringLiteral("…");

// The text's first whole characters as the eye counts them, up to `hoechstens` code units: a cut
// never splits an accented letter or a surrogate pair.
QString Anfang(const QString& text, qsizetype hoechstens) {
    if (text.size() <= hoechstens) {
        return text;
    }
    QTextBoundaryFinder grenzen(QTextBoundaryFinder::Grapheme, text);
    grenzen.setPosition(hoechstens);
    if (!grenzen.isAtBoundary()) {
        // A limit inside a character moves back to where that character starts, so the result may
        // be shorter than the limit, even empty.
        grenzen.toPreviousBoundary();
    }
    return text.left(grenzen.position());
}

bool Trenner(QChar zeichen) {
    return zeichen == u'/' || zeichen == u'\\';
}

} // namespace

QString LangeWoerterKuerzen(const QString& text, const QFontMetrics& schrift, int breite) {
    QString gekuerzt;
    gekuerzt.reserve(text.size());
    qsizetype anfang = 0;
    while (anfang < text.size()) {
        qsizetype ende = anfang;
        while (ende < text.size() && !text[ende].isSpace()) {
            ++ende;
        }
        const QString wort = text.mid(anfang, ende - anfang);
        gekuerzt += schrift.horizontalAdvance(wort) > breite
                        ? schrift.elidedText(wort, Qt::ElideMiddle, breite)
                        : wort;
        // Blanks are copied unchanged, so line breaks in a message survive. A text that starts
        // with blanks gives an empty word first, which adds nothing.
        while (ende < text.size() && text[ende].isSpace()) {
            gekuerzt += text[ende++];
        }
        anfang = ende;
    }
    return gekuerzt;
}

QString NameKuerzen(const QString& name, const QFontMetrics& schrift, int breite) {
    // Measuring thousands of characters to keep a few dozen would only cost time.
    const QString vorne = Anfang(name, 4 * breite);
    const QString gezeigt = schrift.elidedText(vorne, Qt::ElideRight, breite);
    // Eliding adds "…" only to a text that is too wide. If the cut beginning fits as it is,
    // nothing would show that more followed, so the mark is added here.
    return vorne.size() < name.size() && gezeigt == vorne ? vorne + Auslassung : gezeigt;
}

QString PfadUmbrechen(const QString& pfad, const QFontMetrics& schrift, int breite) {
    QStringList zeilen;
    QString zeile;
    const auto anhaengen = [&](const QString& stueck) {
        // The check for an empty line keeps a single character wider than the limit from putting a
        // blank line before itself.
        if (!zeile.isEmpty() && schrift.horizontalAdvance(zeile + stueck) > breite) {
            zeilen << zeile;
            zeile.clear();
        }
        zeile += stueck;
    };
    qsizetype anfang = 0;
    while (anfang < pfad.size()) {
        qsizetype ende = anfang;
        while (ende < pfad.size() && !Trenner(pfad[ende])) {
            ++ende;
        }
        // A folder's name with the separator after it, as one piece where it fits a line.
        const QString teil = pfad.mid(anfang, std::min(ende + 1, pfad.size()) - anfang);
        // The piece includes its separator, so each pass advances even at a doubled one:
        // "C:\Daten\a.ini" gives "C:\", "Daten\" and "a.ini".
        anfang += teil.size();
        if (schrift.horizontalAdvance(teil) <= breite) {
            anhaengen(teil);
            continue;
        }
        QTextBoundaryFinder grenzen(QTextBoundaryFinder::Grapheme, teil);
        qsizetype von = 0;
        // The finder returns -1 past the end, which ends the loop. The first characters still fill
        // up the line already begun.
        for (qsizetype bis = grenzen.toNextBoundary(); bis > 0; bis = grenzen.toNextBoundary()) {
            anhaengen(teil.mid(von, bis - von));
            von = bis;
        }
    }
    if (!zeile.isEmpty()) {
        zeilen << zeile;
    }
    return zeilen.join(u'\n');
}

QStringList TooltipZeilen(const QString& text, const QFont& schrift, int breite) {
    const QString vorne = Anfang(text, TooltipZeichen);
    const QString gezeigt = vorne.size() < text.size() ? vorne + Auslassung : text;
    QTextLayout satz(gezeigt, schrift);
    QTextOption umbruch;
    umbruch.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    satz.setTextOption(umbruch);
    QStringList zeilen;
    satz.beginLayout();
    for (QTextLine zeile = satz.createLine(); zeile.isValid(); zeile = satz.createLine()) {
        // The width decides how much text the line takes, so it must be set before start and
        // length are read.
        zeile.setLineWidth(breite);
        zeilen << gezeigt.mid(zeile.textStart(), zeile.textLength());
    }
    satz.endLayout();
    return zeilen;
}
