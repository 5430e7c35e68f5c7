/*
 * Fits a number's text into a label or an input field by measuring it in pixels. ZahlplatzFuer
 * chooses width and font size from numbers and a measuring function alone; the other two functions
 * measure with the widget's own font and apply the result. A label may widen to the left before
 * its font shrinks, while a field keeps its width and only changes its font.
 */
#include "Zahlplatz.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>

namespace {

// QLineEdit leaves this much beside its text on either side, inside its frame.
constexpr int FeldRand = 2;

int Textbreite(const QFont& schrift, int pixel, const QString& text) {
    QFont groesse = schrift;
    groesse.setPixelSize(pixel);
    return QFontMetrics(groesse).horizontalAdvance(text);
}

// A font set in points reports a pixel size of -1, so it is replaced on the first call.
void SchriftSetzen(QWidget* element, int pixel) {
    QFont schrift = element->font();
    if (schrift.pixelSize() != pixel) {
        schrift.setPixelSize(pixel);
        element->setFont(schrift);
    }
}

// The width the field has for its text, as QLineEdit lays it out.
int Textplatz(const QLineEdit* feld) {
    QStyleOptionFrame rahmen;
    rahmen.initFrom(feld);
    rahmen.lineWidth = feld->hasFrame()
                           ? feld->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &rahmen, feld)
                           : 0;
    const QRect innen = feld->style()->subElementRect(QStyle::SE_LineEditContents, &rahmen, feld);
    const QMargins raender = feld->textMargins();
    return innen.width() - raender.left() - raender.right() - 2 * FeldRand;
}

} // namespace

Zahlplatz ZahlplatzFuer(int breite, int hoechstens, int pixel,
                        const std::function<int(int pixel)>& textbreite) {
    const int noetig = textbreite(pixel);
    if (noetig <= breite) {
        return {breite, pixel};
    }
    if (noetig <= hoechstens) {
        return {noetig, pixel};
    }
    // With 50 pixels at most and widths of 60, 55 and 48 at sizes 12, 11 and 10, the result is
    // {50, 10}. The smallest size is taken without measuring.
    int kleiner = pixel - 1;
    while (kleiner > KleinsteZahlPixel && textbreite(kleiner) > hoechstens) {
        --kleiner;
    }
    return {hoechstens, std::max(kleiner, KleinsteZahlPixel)};
}

void ZahlZeigen(QLabel* label, const QString& text, int rechts, int breite, int links, int pixel) {
    const QFont schrift = label->font();
    // `rechts` is the last pixel inside the label: 99 with `links` 20 leaves 80 pixels.
    const int hoechstens = std::max(breite, rechts + 1 - links);
    const Zahlplatz platz = ZahlplatzFuer(
        breite, hoechstens, pixel, [&](int groesse) { return Textbreite(schrift, groesse, text); });
    SchriftSetzen(label, platz.Pixel);
    label->setGeometry(rechts + 1 - platz.Breite, label->y(), platz.Breite, label->height());
    label->setText(text);
}

void FeldschriftEinpassen(QLineEdit* feld, int pixel) {
    const QFont schrift = feld->font();
    const QString text = feld->text();
    const int platz = Textplatz(feld);
    // Starting from `pixel`, not from the current size, lets the font grow back once the text is
    // shorter.
    SchriftSetzen(feld, ZahlplatzFuer(platz, platz, pixel, [&](int groesse) {
                            return Textbreite(schrift, groesse, text);
                        }).Pixel);
}
