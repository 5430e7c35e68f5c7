#pragma once

#include <QString>
#include <QStringList>

class QFont;
class QFontMetrics;

// The widest word a box or dialog shows, in pixels. A message box grows only to half the screen
// before it wraps; on a small screen (640 pixels) that leaves about 270 pixels for the text.
inline constexpr int BreitestesWort = 250;

// Shortens every word (a run without blanks) wider than `breite` pixels in the middle with "…".
// A label wraps only at blanks: a long name or path would otherwise be cut off at its edge.
QString LangeWoerterKuerzen(const QString& text, const QFontMetrics& schrift,
                            int breite = BreitestesWort);

// A medication's name as a box or dialog names it: no wider than `breite` pixels, a longer one
// keeps its beginning and ends in "…". However many words the name has, it takes no more than a
// line or two: ten rows' errors must fit a box on a small screen.
QString NameKuerzen(const QString& name, const QFontMetrics& schrift, int breite = BreitestesWort);

// A path in lines no wider than `breite` pixels, broken after its separators where it can and
// within a longer folder name where it must: every character stays, so the user finds the file.
QString PfadUmbrechen(const QString& pfad, const QFontMetrics& schrift,
                      int breite = BreitestesWort);

// A tooltip's lines and what it shows of a text: at most TooltipZeichen characters (the beginning
// and "…" of a longer one), in lines no wider than `breite` pixels, broken at blanks where it can.
inline constexpr int TooltipZeichen = 400;
inline constexpr int TooltipBreite = 400;
QStringList TooltipZeilen(const QString& text, const QFont& schrift, int breite = TooltipBreite);
