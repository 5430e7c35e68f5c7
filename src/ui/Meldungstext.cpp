#include "Meldungstext.h"

#include <QFontMetrics>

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
        while (ende < text.size() && text[ende].isSpace()) {
            gekuerzt += text[ende++];
        }
        anfang = ende;
    }
    return gekuerzt;
}
