#pragma once

#include "Ampelfarbe.h"

#include <QString>

class QLabel;

// The message line under the rows, and the save hint on its right.
class Mitteilungszeile {
public:
    // The hint's place in the window description is where it stands while the message leaves it
    // the room.
    Mitteilungszeile(QLabel* mitteilung, QLabel* hinweis);

    // The font here runs a little wider than the one the layout was drawn for: a long message
    // pushes the save hint to its right instead of running under it.
    void Setzen(const QString& text, kapsolin::Ampelfarbe farbe);
    // A text that may be wider than the window, such as a path: shortened in its middle where it
    // would run into the window's margin.
    void GekuerztSetzen(const QString& text, kapsolin::Ampelfarbe farbe);

private:
    QLabel* m_mitteilung;
    QLabel* m_hinweis;
    int m_hinweisLinks;
};
