#pragma once

#include <QString>

class QWidget;

// Every box of the program has the caption "Fehler" and no icon, and shows its text as plain text:
// names come from the user and are never read as markup.
void FehlerboxZeigen(QWidget* eltern, const QString& text);

// The same box asking: true when the user pressed `ja`. `nein` is the default and the answer of
// Escape, so a hasty key loses nothing.
bool FehlerboxFragen(QWidget* eltern, const QString& text, const QString& ja, const QString& nein);
