#pragma once

#include <QString>
#include <functional>

class QLabel;
class QLineEdit;

// The smallest font a number shrinks to, in pixels: still readable beside the others.
inline constexpr int KleinsteZahlPixel = 9;

// Room for a number in a control of fixed width, so that it shows whole and never loses its
// leading digits at the control's edge.
struct Zahlplatz {
    int Breite; // of the control
    int Pixel;  // of its font

    bool operator==(const Zahlplatz&) const = default;
};

// `textbreite(pixel)` is the number's width at that font size. Where it fits `breite` at `pixel`,
// nothing changes. Otherwise the control widens up to `hoechstens`, and where that is still too
// narrow the font shrinks until the number fits, though not below KleinsteZahlPixel.
Zahlplatz ZahlplatzFuer(int breite, int hoechstens, int pixel,
                        const std::function<int(int pixel)>& textbreite);

// A right-aligned label showing a number: its right edge stays where the design puts it, it grows
// to the left no further than `links`, and its font keeps `pixel` unless the number needs less.
void ZahlZeigen(QLabel* label, const QString& text, int rechts, int breite, int links, int pixel);

// A field's font follows its text: `pixel` where the text fits, smaller where it would lose digits.
void FeldschriftEinpassen(QLineEdit* feld, int pixel);
