#pragma once

#include <QString>

class QLabel;
class QWidget;

// Labels marked in the window description as sized to their text follow every new text.
void Beschriften(QLabel* label, const QString& text);

// A caption runs wider in the fonts here than in the layout's: the value beside it keeps its place
// unless that leaves less than 3 or more than 5 pixels after the caption.
void NebenBeschriftungRuecken(const QLabel* beschriftung, QWidget* wert);
