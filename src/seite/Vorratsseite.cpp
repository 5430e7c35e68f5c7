/*
 * Sets the supply list as a text document, paints it page by page on a paged device and turns it
 * into a PDF. VorratslisteAlsPdf checks the target, has VorratslisteAlsPdfInhalt render the bytes
 * in memory and then hands them to DateiErsetzen, so a failed rendering never touches the target.
 * Inhalt and its helpers fill the document through one shared cursor, which makes the order of
 * their calls the order on the page. VorratslisteZeichnen knows nothing of PDF and takes the page
 * size from the device, whose layout must be set before.
 */
#include "Vorratsseite.h"

#include "Nachbestellung.h"
#include "PdfZiel.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

namespace kapsolin {

namespace {

// The length is passed along because a string_view need not end in a zero byte.
QString Text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QString Lichtwort(Ampelfarbe licht) {
    switch (licht) {
    case Ampelfarbe::clRed:
        return QStringLiteral("rot, nachbestellen");
    case Ampelfarbe::clYellow:
        return QStringLiteral("gelb, nachbestellen");
    case Ampelfarbe::clGreen:
        return QStringLiteral("grün");
    default:
        // A row typed in but not yet saved has no light.
        return QStringLiteral("–");
    }
}

QTextCharFormat Schrift(qreal punkte, bool fett) {
    QTextCharFormat format;
    format.setFontPointSize(punkte);
    format.setFontWeight(fett ? QFont::Bold : QFont::Normal);
    return format;
}

// In points; table, body text and footer share it, and the footer's height follows from it.
constexpr qreal Grundgroesse = 10.5;

// Opens a new block before writing, so used for the first line it would leave an empty one above
// it; Inhalt therefore writes the title with insertText directly.
void Absatz(QTextCursor& cursor, const QString& text, const QTextCharFormat& format,
            qreal abstandOben = 0) {
    QTextBlockFormat block;
    block.setTopMargin(abstandOben);
    cursor.insertBlock(block, format);
    cursor.insertText(text, format);
}

void Tabelle(QTextCursor& cursor, const Vorratsliste& liste) {
    constexpr int Spalten = static_cast<int>(Spaltenkoepfe.size());
    // Percentages of the line: the name takes what the figures leave; a name of any length wraps.
    const int breiten[Spalten] = {28, 12, 12, 9, 18, 21};
    const bool rechts[Spalten] = {false, false, true, true, false, false};

    QTextTableFormat format;
    QList<QTextLength> laengen;
    // The name takes what the others leave, so a figure wider than its column narrows the name.
    laengen << QTextLength(QTextLength::VariableLength, breiten[0]);
    // Starts at 1 because the name's entry is already in the list. The shares from here on add up
    // to 72 percent, which leaves 28 for the name.
    for (int spalte = 1; spalte < Spalten; ++spalte) {
        laengen << QTextLength(QTextLength::PercentageLength, breiten[spalte]);
    }
    format.setColumnWidthConstraints(laengen);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    // Qt repeats this row at the top of each page the table runs on to.
    format.setHeaderRowCount(1);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorder(0.5);
    format.setBorderBrush(Qt::black);
    format.setBorderCollapse(true);
    format.setCellPadding(4);
    format.setCellSpacing(0);
    format.setTopMargin(8);
    QTextTable* tabelle =
        cursor.insertTable(static_cast<int>(liste.Zeilen.size()) + 1, Spalten, format);

    // A new cell already holds one empty block, so its format is set in place; inserting a block
    // would add an empty line to the cell.
    const auto zelle = [&](int zeile, int spalte, const QString& text, bool fett) {
        QTextTableCell feld = tabelle->cellAt(zeile, spalte);
        QTextCursor stelle = feld.firstCursorPosition();
        QTextBlockFormat block;
        block.setAlignment(rechts[spalte] ? Qt::AlignRight : Qt::AlignLeft);
        // A figure split over two lines reads as two figures.
        block.setNonBreakableLines(rechts[spalte]);
        stelle.setBlockFormat(block);
        stelle.insertText(text, Schrift(Grundgroesse, fett));
    };
    for (int spalte = 0; spalte < Spalten; ++spalte) {
        zelle(0, spalte, Text(Spaltenkoepfe[static_cast<std::size_t>(spalte)]), true);
        QTextTableCellFormat grau;
        grau.setBackground(QColor(0xDD, 0xDD, 0xDD));
        tabelle->cellAt(0, spalte).setFormat(grau);
    }
    int nr = 1;
    for (const ListenZeile& zeile : liste.Zeilen) {
        // The same test picks the lines in Nachbestellzeilen, so the rows with a bold light word
        // are the ones listed below the table.
        const bool markiert = Nachbestellen(zeile.Licht);
        const QString werte[Spalten] = {Text(zeile.Name),   Text(zeile.Dosis),
                                        Text(zeile.Vorrat), Text(zeile.Tage),
                                        Text(zeile.Datum),  Lichtwort(zeile.Licht)};
        for (int spalte = 0; spalte < Spalten; ++spalte) {
            zelle(nr, spalte, werte[spalte], markiert && spalte == Spalten - 1);
        }
        ++nr;
    }
    // insertTable leaves the cursor in the first cell; without this move the text that follows
    // would land inside the table.
    cursor.movePosition(QTextCursor::End);
}

void Inhalt(QTextDocument& dokument, const Vorratsliste& liste) {
    QTextCursor cursor(&dokument);
    const QTextCharFormat normal = Schrift(Grundgroesse, false);
    const QTextCharFormat fett = Schrift(Grundgroesse, true);
    cursor.insertText(QStringLiteral("Medikamentenvorrat"), Schrift(18, true));
    Absatz(cursor, QStringLiteral("Heutiges Datum: ") + Text(liste.Heute), normal, 6);
    const QString gespeichert =
        liste.Speicherdatum.empty() ? QStringLiteral("noch keines") : Text(liste.Speicherdatum);
    Absatz(cursor, QStringLiteral("Speicherdatum: ") + gespeichert, normal);
    if (liste.Ungespeichert) {
        Absatz(cursor,
               QStringLiteral("Achtung: nicht gespeicherte Änderungen, die Liste zeigt das "
                              "Fenster, nicht die Datei"),
               fett, 4);
    }
    // Without rows there is no stock that could have gone unadjusted, so the warning is left out.
    // It can stand together with the one about unsaved changes.
    if (!liste.SpeicherdatumGueltig && !liste.Zeilen.empty()) {
        Absatz(cursor,
               QStringLiteral("Kein gültiges Speicherdatum: die Vorräte wurden nicht angepasst"),
               fett, 4);
    }

    // Ends the page here: no table, no reorder heading and no legend for lights that do not
    // appear.
    if (liste.Zeilen.empty()) {
        Absatz(cursor, QStringLiteral("Keine Medikamente eingetragen."), normal, 12);
        return;
    }
    cursor.insertBlock();
    Tabelle(cursor, liste);

    Absatz(cursor,
           QStringLiteral("Nachbestellen für ") + QString::number(NachbestellTage) +
               QStringLiteral(" weitere Tage ab heute"),
           fett, 14);
    // The rule the lights and the lines below follow, so the page never seems to contradict itself.
    Absatz(cursor,
           QStringLiteral("Ampel: rot bis %1 Tage, gelb bis %2 Tage, grün ab %3 Tagen. Für jede "
                          "rote und gelbe Zeile steht hier, was fehlt, damit der Vorrat %3 Tage "
                          "reicht.")
               .arg(RotHoechstensTage)
               .arg(GelbHoechstensTage)
               .arg(NachbestellTage),
           normal, 2);
    for (const std::string& zeile : Nachbestellzeilen(liste)) {
        Absatz(cursor, Text(zeile), normal, 2);
    }
}

} // namespace

// Returns false when painting cannot start, a further page cannot be opened or painting cannot be
// finished. Pages painted before a failure stay on the device, so the caller must discard its
// output.
bool VorratslisteZeichnen(const Vorratsliste& liste, QPagedPaintDevice& geraet) {
    QPainter maler(&geraet);
    if (!maler.isActive()) {
        return false;
    }
    QTextDocument dokument;
    // Point sizes are laid out for the device, so the page looks alike at any resolution.
    dokument.documentLayout()->setPaintDevice(&geraet);
    QFont schrift(QStringLiteral("Arial"));
    schrift.setPointSizeF(Grundgroesse);
    dokument.setDefaultFont(schrift);
    // A name with no blank in it still wraps inside its column instead of widening the table.
    QTextOption umbruch;
    umbruch.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    dokument.setDefaultTextOption(umbruch);
    // The device's page layout already supplies the margins; the document's own would be added to
    // them.
    dokument.setDocumentMargin(0);
    Inhalt(dokument, liste);

    // The painter's origin is the top left corner of the printable area.
    const QRectF flaeche = geraet.pageLayout().paintRectPixels(geraet.logicalDpiX());
    // Two line heights at the foot of each page are kept for the page number. The document gets
    // the rest as its page size, so its text cannot run into that strip.
    const qreal fuss = QFontMetricsF(schrift, &geraet).height() * 2;
    const QSizeF seite(flaeche.width(), flaeche.height() - fuss);
    dokument.setPageSize(seite);
    // Asking for the count lays out the whole document, so the total is known before the first
    // footer is drawn.
    const int seiten = dokument.pageCount();
    maler.setFont(QFont(schrift, &geraet));
    for (int nr = 0; nr < seiten; ++nr) {
        // Starting the painter has already opened the first page; a call for it too would put a
        // blank page in front.
        if (nr > 0 && !geraet.newPage()) {
            return false;
        }
        // The document is one tall strip cut into pages. With a page height of 3000, nr 2 covers
        // 6000 to 9000 and is moved up by 6000 to start at the top of the sheet.
        const QRectF ausschnitt(0, nr * seite.height(), seite.width(), seite.height());
        maler.save();
        maler.translate(0, -ausschnitt.top());
        dokument.drawContents(&maler, ausschnitt);
        // Undoes the shift, since the footer is placed in the coordinates of the sheet and would
        // otherwise move up with the text.
        maler.restore();
        maler.drawText(QRectF(0, seite.height(), seite.width(), fuss),
                       Qt::AlignRight | Qt::AlignBottom,
                       QStringLiteral("Seite %1 von %2").arg(nr + 1).arg(seiten));
    }
    // Ended by hand because the destructor could not report a failure.
    return maler.end();
}

// Leaves a printable area of 170 by 267 mm, at 300 dpi about 2008 by 3154 dots.
// VorratslisteZeichnen reads that area, so this comes first.
void A4Einrichten(QPagedPaintDevice& geraet) {
    geraet.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(20, 15, 20, 15), QPageLayout::Millimeter));
}

std::optional<std::string> VorratslisteAlsPdfInhalt(const Vorratsliste& liste, std::string& grund) {
    // The cast also gives null where there is no application object at all, so both cases end here
    // before any font is used.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        grund = "Ohne grafische Anwendung lässt sich keine Seite setzen.";
        return std::nullopt;
    }
    QByteArray inhalt;
    {
        // The block makes the writer and then the buffer go before the bytes are read, so the PDF
        // is complete by then. The byte array is declared outside because the buffer writes into
        // it.
        QBuffer puffer(&inhalt);
        puffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&puffer);
        pdf.setTitle(QStringLiteral("Medikamentenvorrat"));
        pdf.setCreator(QStringLiteral("Kapsolin"));
        pdf.setResolution(300);
        A4Einrichten(pdf);
        if (!VorratslisteZeichnen(liste, pdf)) {
            grund = "Die Seite ließ sich nicht setzen.";
            return std::nullopt;
        }
    }
    // Copies by length, so zero bytes within the PDF survive.
    return inhalt.toStdString();
}

std::string VorratslisteAlsPdf(const Vorratsliste& liste, const std::string& pfad,
                               const std::string& datendatei) {
    // DateiErsetzen is not told the data file, so this check is what keeps the program's own files
    // from being replaced. Coming first, it also spares the rendering for a refused target.
    if (std::string grund = PdfZielGrund(pfad, datendatei); !grund.empty()) {
        return grund;
    }
    std::string grund;
    const std::optional<std::string> inhalt = VorratslisteAlsPdfInhalt(liste, grund);
    if (!inhalt) {
        return grund;
    }
    return DateiErsetzen(pfad, *inhalt);
}

std::string PdfDateiname(Datumswert heute) {
    // DatumText gives "dd.mm.yyyy"; a file name sorts by year first.
    const std::string datum = DatumText(heute);
    // The year is taken from position 6, the month from 3 and the day from 0. A text of another
    // length is used as it is, since substr throws when a start lies beyond the end.
    const std::string jjjjmmtt =
        datum.size() == 10
            ? datum.substr(6, 4) + "-" + datum.substr(3, 2) + "-" + datum.substr(0, 2)
            : datum;
    return "Kapsolin-Vorrat-" + jjjjmmtt + ".pdf";
}

} // namespace kapsolin
