#pragma once

// The supply list set on A4 pages, for a printer or a PDF. QtGui only.

#include "Datum.h"
#include "Vorratsliste.h"

#include <optional>
#include <string>

class QPagedPaintDevice;

namespace kapsolin {

// Lays the list out on the pages of the device, which must be set up and not yet painted on,
// numbering them. False when the device cannot be painted on.
bool VorratslisteZeichnen(const Vorratsliste& liste, QPagedPaintDevice& geraet);

// A4 portrait with the list's margins.
void A4Einrichten(QPagedPaintDevice& geraet);

// The list as the bytes of a PDF; nothing, with the reason in German, where the page cannot be set.
// Needs a QGuiApplication.
std::optional<std::string> VorratslisteAlsPdfInhalt(const Vorratsliste& liste, std::string& grund);

// Writes the list as a PDF in one step: a file already there stays as it was unless the whole new
// one is written and flushed to disk. Refuses what PdfZielGrund refuses. Needs a QGuiApplication.
// Empty on success, otherwise the reason in German.
std::string VorratslisteAlsPdf(const Vorratsliste& liste, const std::string& pfad,
                               const std::string& datendatei);

// "Kapsolin-Vorrat-JJJJ-MM-TT.pdf" with the day of the value.
std::string PdfDateiname(Datumswert heute);

} // namespace kapsolin
