#pragma once

#include <QString>

class QFontMetrics;

// The widest word a box or dialog shows, in pixels. A message box grows only to half the screen
// before it wraps; on a small screen (640 pixels) that leaves about 270 pixels for the text.
inline constexpr int BreitestesWort = 250;

// Shortens every word (a run without blanks) wider than `breite` pixels in the middle with "…".
// A label wraps only at blanks: a long name or path would otherwise be cut off at its edge.
QString LangeWoerterKuerzen(const QString& text, const QFontMetrics& schrift,
                            int breite = BreitestesWort);
