#pragma once

#include "Datensitzung.h"

#include <QString>
#include <QStringList>

class QWidget;

// Every box of the program has the caption "Fehler" and no icon, and shows its text as plain text:
// names come from the user and are never read as markup.
void FehlerboxZeigen(QWidget* eltern, const QString& text);

// The same box asking: the position in `knoepfe` of the button the user pressed. The last one is
// the default and the answer of Escape, so a hasty key loses nothing.
int FehlerboxFragen(QWidget* eltern, const QString& text, const QStringList& knoepfe);

// Asks what to do about a save refused because another program changed the data file, which
// `grund` says. Only where `neuLadbar` is reading it again offered; "Abbrechen" is the answer that
// loses nothing: the other program's change stays, and so does everything typed.
kapsolin::Aenderungsantwort AenderungFragen(QWidget* eltern, const QString& grund, bool neuLadbar);
