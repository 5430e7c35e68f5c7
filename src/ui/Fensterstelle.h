#pragma once

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>

class QScrollArea;
class QWidget;

// The frame a window manager adds, known only once a window is shown: a title bar and borders as
// wide as Windows draws them at 150 %.
inline constexpr QMargins GeschaetzterRahmen(8, 32, 8, 8);

// Where a window with the outer size `rahmen` goes: at `wunsch` where all of it fits into
// `verfuegbar` (a screen less its task bars); otherwise moved in as little as it takes, its top
// left corner inside first, so that title bar and the controls at its top stay in reach even on a
// screen smaller than the window.
QPoint SichtbareStelle(QPoint wunsch, QSize rahmen, const QRect& verfuegbar);

// A window's place and the size of its inside on a screen.
struct Fensterlage {
    QPoint Stelle; // the top left corner of its frame
    QSize Groesse; // the inside, without the frame
    bool Rollen;   // the inside is smaller than the design: the content scrolls

    bool operator==(const Fensterlage&) const = default;
};

// Where the framed window fits the available area, it keeps the design's size and goes where
// SichtbareStelle puts it. Where it does not, it takes what the area leaves in the direction that
// lacks room, with room for the scroll bars its content then needs (`rollleiste` pixels each), and
// lies wholly inside the area. `rahmen` is what the window manager adds around the inside.
Fensterlage FensterlageFuer(QPoint wunsch, QSize entwurf, const QMargins& rahmen,
                            const QRect& verfuegbar, int rollleiste);

// The window's place and size on its screen. Where the window fits, it only moves, so an ordinary
// start costs nothing; where it does not, its content is moved into a scroll area the first time.
class Fensterstelle : public QObject {
public:
    // The window's size now is its design's.
    explicit Fensterstelle(QWidget* fenster);

    // Before the window is shown, with the frame a window manager is likely to add.
    void Hinstellen(QPoint wunsch);
    // Once it is shown, and again whenever its frame changes.
    void Einpassen();

protected:
    bool eventFilter(QObject* objekt, QEvent* event) override;

private:
    // The window's place and size on its screen now, for a frame of `rahmen`.
    Fensterlage LageFuer(QPoint wunsch, const QMargins& rahmen) const;
    void Anwenden(const Fensterlage& lage);
    void RollbarMachen();

    QWidget* m_fenster;
    QSize m_entwurf;
    QScrollArea* m_rollbereich = nullptr;
    QMargins m_rahmen;
    bool m_rahmenBeobachtet = false;
};
