#include "Fensterstelle.h"

#include <QEvent>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QWidget>
#include <algorithm>

namespace {

// Where the available area is smaller still, the window keeps this much inside and lets its top
// left corner lead.
constexpr QSize KleinsteGroesse(160, 120);

int Hineingeschoben(int wunsch, int laenge, int anfang, int ende) {
    return std::max(anfang, std::min(wunsch, ende - laenge));
}

QSize Aussen(QSize innen, const QMargins& rahmen) {
    return innen.grownBy(rahmen);
}

} // namespace

QPoint SichtbareStelle(QPoint wunsch, QSize rahmen, const QRect& verfuegbar) {
    const int rechts = verfuegbar.x() + verfuegbar.width();
    const int unten = verfuegbar.y() + verfuegbar.height();
    return {Hineingeschoben(wunsch.x(), rahmen.width(), verfuegbar.x(), rechts),
            Hineingeschoben(wunsch.y(), rahmen.height(), verfuegbar.y(), unten)};
}

Fensterlage FensterlageFuer(QPoint wunsch, QSize entwurf, const QMargins& rahmen,
                            const QRect& verfuegbar, int rollleiste) {
    const QSize platz = verfuegbar.size().shrunkBy(rahmen).expandedTo(KleinsteGroesse);
    bool hoch = entwurf.height() > platz.height();
    bool breit = entwurf.width() > platz.width();
    if (!hoch && !breit) {
        return {SichtbareStelle(wunsch, Aussen(entwurf, rahmen), verfuegbar), entwurf, false};
    }
    // A scroll bar in one direction takes room from the other, which may then need one too.
    if (hoch && !breit) {
        breit = entwurf.width() + rollleiste > platz.width();
    } else if (breit && !hoch) {
        hoch = entwurf.height() + rollleiste > platz.height();
    }
    const QSize groesse(std::min(entwurf.width() + (hoch ? rollleiste : 0), platz.width()),
                        std::min(entwurf.height() + (breit ? rollleiste : 0), platz.height()));
    return {SichtbareStelle(wunsch, Aussen(groesse, rahmen), verfuegbar), groesse, true};
}

Fensterstelle::Fensterstelle(QWidget* fenster)
    : QObject(fenster), m_fenster(fenster), m_entwurf(fenster->size()) {}

void Fensterstelle::Hinstellen(QPoint wunsch) {
    const Fensterlage lage = LageFuer(wunsch, GeschaetzterRahmen);
    Anwenden(lage);
    m_fenster->move(lage.Stelle);
}

namespace {

QMargins Rahmen(const QWidget* fenster) {
    const QRect aussen = fenster->frameGeometry();
    const QRect innen = fenster->geometry();
    return {innen.left() - aussen.left(), innen.top() - aussen.top(),
            aussen.right() - innen.right(), aussen.bottom() - innen.bottom()};
}

} // namespace

void Fensterstelle::Einpassen() {
    const QRect aussen = m_fenster->frameGeometry();
    // An X window manager may frame the window only after it has been shown: until then the frame
    // is taken to be as wide as the guess, and once it changes the window is fitted again. A window
    // the user drags keeps its frame and so its place.
    m_rahmen = Rahmen(m_fenster);
    const QMargins rahmen = m_rahmen.isNull() ? GeschaetzterRahmen : m_rahmen;
    if (!m_rahmenBeobachtet) {
        m_rahmenBeobachtet = true;
        m_fenster->installEventFilter(this);
    }
    const Fensterlage lage = LageFuer(aussen.topLeft(), rahmen);
    Anwenden(lage);
    // Moved by the difference: a window's position and its frame's corner may not yet agree.
    m_fenster->move(m_fenster->pos() + lage.Stelle - aussen.topLeft());
}

Fensterlage Fensterstelle::LageFuer(QPoint wunsch, const QMargins& rahmen) const {
    return FensterlageFuer(wunsch, m_entwurf, rahmen, m_fenster->screen()->availableGeometry(),
                           m_fenster->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
}

void Fensterstelle::Anwenden(const Fensterlage& lage) {
    if (lage.Rollen && m_rollbereich == nullptr) {
        RollbarMachen();
    }
    if (m_rollbereich != nullptr) {
        m_fenster->setFixedSize(lage.Groesse);
        m_rollbereich->setGeometry(QRect(QPoint(0, 0), lage.Groesse));
    }
}

// Every control moves into one content widget of the design's size, inside a scroll area that
// fills the window. The controls keep their places, their order for the keyboard and whether they
// are shown.
void Fensterstelle::RollbarMachen() {
    QWidget* fokus = m_fenster->focusWidget();
    auto* inhalt = new QWidget(m_fenster);
    inhalt->setObjectName("Fensterinhalt");
    inhalt->resize(m_entwurf);
    const QObjectList kinder = m_fenster->children();
    for (QObject* kind : kinder) {
        auto* element = qobject_cast<QWidget*>(kind);
        if (element == nullptr || element == inhalt || element->isWindow()) {
            continue;
        }
        const bool versteckt =
            element->isHidden() && element->testAttribute(Qt::WA_WState_ExplicitShowHide);
        // Within the same window: the keyboard order stays as it is.
        element->setParent(inhalt);
        element->setVisible(!versteckt);
    }
    m_rollbereich = new QScrollArea(m_fenster);
    m_rollbereich->setObjectName("Rollbereich");
    m_rollbereich->setFrameShape(QFrame::NoFrame);
    // Not a stop of its own for the keyboard; its controls are.
    m_rollbereich->setFocusPolicy(Qt::NoFocus);
    // A control reached with Tab is scrolled into view by the scroll area itself; a click or the
    // program's own focus (the moved row under the arrow buttons) leaves the view where it is.
    m_rollbereich->setWidget(inhalt);
    m_rollbereich->show();
    if (fokus != nullptr) {
        fokus->setFocus(Qt::OtherFocusReason);
    }
}

bool Fensterstelle::eventFilter(QObject* /*objekt*/, QEvent* event) {
    if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) &&
        Rahmen(m_fenster) != m_rahmen) {
        Einpassen();
    }
    return false;
}
