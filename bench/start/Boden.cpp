// The floor of the start-up benchmark: the least a window that shows text can do. A window of the
// program's size with one label in Arial 16 px, which reads the data file beside it once shown,
// at the point where the program reads it.
#include <QApplication>
#include <QFile>
#include <QFont>
#include <QLabel>
#include <QTimer>
#include <QWidget>

namespace {

// A function of its own, so that a profiler can stop at the read (callgrind --dump-before).
void DateiLesen() {
    QFile datei(QCoreApplication::applicationDirPath() + "/Kapsolin.ini");
    if (datei.open(QIODevice::ReadOnly)) {
        datei.readAll();
    }
}

class Boden : public QWidget {
public:
    Boden() {
        setFixedSize(737, 507);
        auto* text = new QLabel(QStringLiteral("Heutiges Datum:"), this);
        QFont schrift(QStringLiteral("Arial"));
        schrift.setPixelSize(16);
        text->setFont(schrift);
        text->move(16, 8);
    }

protected:
    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        if (!m_gelesen) {
            m_gelesen = true;
            QTimer::singleShot(0, this, DateiLesen);
        }
    }

private:
    bool m_gelesen = false;
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    Boden fenster;
    fenster.show();
    return QApplication::exec();
}
