#include "Anwendung.h"

#include "Symbolpunkte.h"
#include "Version.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFont>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QPixmap>
#include <QStyle>
#include <QTranslator>
#include <QVariant>
#include <QWidget>

namespace {

// Shift+F10 opens the focused field's context menu, as the Menu key does. Windows does this
// itself; X11 and Wayland leave it to the program. The menu opens at the text cursor, where the
// platform opens it for the Menu key.
class KontextmenueTaste : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* objekt, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) {
            return false;
        }
        const auto* taste = static_cast<QKeyEvent*>(event);
        auto* feld = qobject_cast<QWidget*>(objekt);
        if (taste->key() != Qt::Key_F10 || taste->modifiers() != Qt::ShiftModifier ||
            feld == nullptr) {
            return false;
        }
        const QPoint stelle = feld->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        QContextMenuEvent menue(QContextMenuEvent::Keyboard, stelle, feld->mapToGlobal(stelle),
                                taste->modifiers());
        QCoreApplication::sendEvent(feld, &menue);
        return true;
    }
};

// A context menu builds its texts as it opens: Qt's German ones must be there first.
class DeutschVorKontextmenue : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* /*objekt*/, QEvent* event) override {
        if (event->type() == QEvent::ContextMenu) {
            QtTexteDeutsch();
        }
        return false;
    }
};

// The pixels are built into the program: no image file is read or decoded at start-up.
QIcon Programmsymbol() {
    const QImage bild(reinterpret_cast<const uchar*>(SymbolPunkte), SymbolBreite, SymbolHoehe,
                      QImage::Format_ARGB32_Premultiplied);
    return QIcon(QPixmap::fromImage(bild));
}

} // namespace

// Qt's translations path is the system's on Debian and the "translations" folder beside the
// program in a deployed Windows build. Without the file those texts stay English and nothing else
// changes.
void QtTexteDeutsch() {
    static bool geladen = false;
    if (geladen) {
        return;
    }
    geladen = true;
    auto* uebersetzung = new QTranslator(QCoreApplication::instance());
    if (uebersetzung->load(QStringLiteral("qtbase_de"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(uebersetzung);
    }
}

void AnwendungEinrichten() {
    QCoreApplication::setApplicationName("Kapsolin");
    // Lets a Wayland desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QString::fromUtf8(kapsolin::AnwendungsKennung));
    QCoreApplication::setApplicationVersion(kapsolin::FileVersion);
    QCoreApplication* anwendung = QCoreApplication::instance();
    anwendung->setProperty("ProductVersion", QString::fromUtf8(kapsolin::ProductVersion));
    anwendung->setProperty("Comments", QString::fromUtf8(kapsolin::Comments));
    // Every window and box of the program, the one saying it is already open included.
    QApplication::setWindowIcon(Programmsymbol());
    anwendung->installEventFilter(new DeutschVorKontextmenue(anwendung));
    // Qt's own formats too (dates and sizes in the file dialog, lengths in the printer's
    // settings); the program's own figures and dates have fixed formats of their own.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    anwendung->installEventFilter(new KontextmenueTaste(anwendung));

#ifdef Q_OS_WIN
    // Windows' own style draws parts of the controls from the system theme and ignores the
    // palette there, and the system's palette greys the selection of a disabled list: the dose
    // lists would lose their selection colour. Fusion with its own colours draws the window as on
    // Linux.
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setPalette(QApplication::style()->standardPalette());
#endif
    // Every control of the window shows Arial at 16 pixels. Set here, before any window exists, it
    // costs nothing; a style sheet would build caches for every control at start-up.
    QFont schrift(QStringLiteral("Arial"));
    schrift.setPixelSize(16);
    QApplication::setFont(schrift);
}
