// The print dialog as a module of its own: linking Qt's print support into the program would load
// it at every start.

#include "Druckwege.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <type_traits>

extern "C" Q_DECL_EXPORT int
KapsolinDruckdialog(QWidget* eltern, const QString& dokumentname,
                    const std::function<void(QPagedPaintDevice&)>& einrichten,
                    const std::function<bool(QPagedPaintDevice&)>& zeichnen) {
#ifdef Q_OS_WIN
    // Without a printer Windows' print dialog does not open, and Qt reports that like a cancel.
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        return DruckKeinDrucker;
    }
#endif
    QPrinter drucker(QPrinter::HighResolution);
    // The print dialog proposes this name, with ".pdf", for printing to a file.
    drucker.setDocName(dokumentname);
    // A4 is what the dialog offers first; a paper the user picks there wins.
    einrichten(drucker);
    QPrintDialog dialog(&drucker, eltern);
    dialog.setWindowTitle(QStringLiteral("Vorratsliste drucken"));
    if (dialog.exec() != QDialog::Accepted) {
        return DruckAbgebrochen;
    }
    if (!zeichnen(drucker) || drucker.printerState() == QPrinter::Error) {
        return DruckFehlgeschlagen;
    }
    return DruckGedruckt;
}

static_assert(std::is_same_v<decltype(&KapsolinDruckdialog), DruckdialogFunktion>,
              "the window calls the module through DruckdialogFunktion");
