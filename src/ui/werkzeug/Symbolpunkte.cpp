// Build tool: turns the window icon's PNG into a header of premultiplied ARGB pixels, so the
// program shows its icon without decoding a PNG at every start.
//
// Usage: kapsolin_symbolpunkte BILD.png ZIEL.h
#include <QFile>
#include <QImage>
#include <QTextStream>
#include <cstdio>

// Returns 2 for a wrong call, 1 when the picture cannot be read or the header not written, and 0
// on success.
int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fputs("Aufruf: kapsolin_symbolpunkte BILD.png ZIEL.h\n", stderr);
        return 2;
    }
    // Converting a null image gives a null image again, so the one check below covers a failed
    // load too.
    const QImage bild = QImage(QString::fromLocal8Bit(argv[1]))
                            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (bild.isNull()) {
        std::fprintf(stderr, "%s ist kein lesbares Bild\n", argv[1]);
        return 1;
    }
    // Opened only once the picture is loaded, because Truncate empties an existing header.
    QFile ziel(QString::fromLocal8Bit(argv[2]));
    if (!ziel.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        std::fprintf(stderr, "%s kann nicht geschrieben werden\n", argv[2]);
        return 1;
    }
    QTextStream text(&ziel);
    text << "// Generated from the window icon's PNG by kapsolin_symbolpunkte.\n"
         << "#pragma once\n\n#include <cstdint>\n\n"
         << "inline constexpr int SymbolBreite = " << bild.width() << ";\n"
         << "inline constexpr int SymbolHoehe = " << bild.height() << ";\n"
         << "// Row by row, 0xAARRGGBB with the colour premultiplied by the alpha.\n"
         << "inline constexpr std::uint32_t SymbolPunkte[] = {\n";
    for (int y = 0; y < bild.height(); ++y) {
        // This format keeps each pixel as one native 32-bit number, so the value reads as
        // 0xAARRGGBB on any byte order.
        const auto* zeile = reinterpret_cast<const QRgb*>(bild.constScanLine(y));
        text << "   ";
        for (int x = 0; x < bild.width(); ++x) {
            // Hex digits come without leading zeros: 0x08040201 gives "8040201" and is padded back
            // to eight digits.
            text << " 0x" << QString::number(zeile[x], 16).rightJustified(8, u'0') << ",";
        }
        text << "\n";
    }
    text << "};\n";
    // The text passes through buffers, so a write error such as a full disk may show only after
    // both flushes.
    text.flush();
    if (text.status() != QTextStream::Ok || !ziel.flush()) {
        std::fprintf(stderr, "%s kann nicht geschrieben werden\n", argv[2]);
        return 1;
    }
    return 0;
}
