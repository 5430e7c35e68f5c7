#pragma once

#include "Datum.h"

#include <QString>
#include <functional>
#include <string>

class QWidget;
class QPagedPaintDevice;

namespace kapsolin {
struct Vorratsliste;
}

// How the window hands the supply list to a printer and asks where its PDF goes. The defaults
// show the system's dialogs; tests put their own in.
struct Druckwege {
    // Empty when printed or cancelled, otherwise the reason.
    std::function<QString(QWidget* eltern, const kapsolin::Vorratsliste& liste)> Drucken;
    // The chosen file, empty when cancelled. The program's own files beside `datendatei` are
    // refused before the dialog asks whether to replace a file.
    std::function<QString(QWidget* eltern, const QString& vorschlag, const std::string& datendatei)>
        PdfDateiWaehlen;

    struct PdfErgebnis {
        QString Pfad;  // where the PDF was written; empty when cancelled or failed
        QString Grund; // why it was not written; empty when written or cancelled

        // What the message line says once the PDF is written: where it went.
        QString Mitteilung() const;
    };
    // Asks where the list's PDF goes, proposing a file named for `heute` in the documents folder
    // (the home folder where there is none), and writes it there.
    PdfErgebnis PdfSpeichern(QWidget* eltern, const kapsolin::Vorratsliste& liste,
                             kapsolin::Datumswert heute, const std::string& datendatei) const;
};

Druckwege SystemDruckwege();

// The print dialog lives in a module of its own, loaded on the first print: Qt's print support
// then costs nothing at start-up. What the module exports; `grund` says why it is not there.
using DruckdialogFunktion = int (*)(QWidget* eltern, const QString& dokumentname,
                                    const std::function<void(QPagedPaintDevice&)>& einrichten,
                                    const std::function<bool(QPagedPaintDevice&)>& zeichnen);
DruckdialogFunktion DruckmodulLaden(QString& grund);

// What the module's function returns.
inline constexpr int DruckGedruckt = 0;
inline constexpr int DruckAbgebrochen = 1;
inline constexpr int DruckFehlgeschlagen = 2;
inline constexpr int DruckKeinDrucker = 3;
