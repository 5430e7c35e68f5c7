/*
 * Makes bytes of uncertain encoding showable as UTF-8. AnzeigeText first asks GueltigesUtf8 about
 * the whole text and converts byte by byte only if that fails, so a single malformed sequence
 * makes every byte count as Windows-1252.
 */
#include "Zeichensatz.h"

#include <array>
#include <cstdint>

namespace kapsolin {

namespace {

// Windows-1252 at 0x80 to 0x9F; the five bytes it leaves undefined keep their C1 code points.
constexpr std::array<char32_t, 32> Cp1252Oben = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Writes one to three bytes, enough for code points up to U+FFFF; the table's entries and plain
// byte values all lie below that. 0x20AC becomes E2 82 AC.
void Utf8Anhaengen(std::string& text, char32_t zeichen) {
    const auto z = static_cast<std::uint32_t>(zeichen);
    if (z < 0x80) {
        text += static_cast<char>(z);
    } else if (z < 0x800) {
        text += static_cast<char>(0xC0 | (z >> 6));
        text += static_cast<char>(0x80 | (z & 0x3F));
    } else {
        text += static_cast<char>(0xE0 | (z >> 12));
        text += static_cast<char>(0x80 | ((z >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (z & 0x3F));
    }
}

} // namespace

bool GueltigesUtf8(std::string_view bytes) {
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const auto erstes = static_cast<unsigned char>(bytes[pos]);
        if (erstes < 0x80) {
            ++pos;
            continue;
        }
        std::size_t folge = 0;
        // The allowed range of the second byte rules out overlong forms, surrogates and code
        // points above U+10FFFF.
        unsigned char untergrenze = 0x80, obergrenze = 0xBF;
        // The lead byte fixes how many bytes follow. Stray continuation bytes, C0, C1 and F5
        // upwards match no branch and are refused.
        if (erstes >= 0xC2 && erstes <= 0xDF) {
            folge = 1;
        } else if (erstes >= 0xE0 && erstes <= 0xEF) {
            folge = 2;
            if (erstes == 0xE0) {
                untergrenze = 0xA0;
            } else if (erstes == 0xED) {
                obergrenze = 0x9F;
            }
        } else if (erstes >= 0xF0 && erstes <= 0xF4) {
            folge = 3;
            if (erstes == 0xF0) {
                untergrenze = 0x90;
            } else if (erstes == 0xF4) {
                obergrenze = 0x8F;
            }
        } else {
            return false;
        }
        // The remaining length includes the lead byte, so it must exceed `folge`: E2 82 at the end
        // has 2 bytes left with 2 to follow and is refused. This keeps the loop below inside the
        // text.
        if (bytes.size() - pos <= folge) {
            return false;
        }
        for (std::size_t i = 1; i <= folge; ++i) {
            const auto byte = static_cast<unsigned char>(bytes[pos + i]);
            // The narrowed range holds for the second byte alone; later ones may be anything from
            // 80 to BF.
            const unsigned char von = i == 1 ? untergrenze : 0x80;
            const unsigned char bis = i == 1 ? obergrenze : 0xBF;
            if (byte < von || byte > bis) {
                return false;
            }
        }
        pos += folge + 1;
    }
    return true;
}

std::string AnzeigeText(std::string_view bytes) {
    if (GueltigesUtf8(bytes)) {
        return std::string(bytes);
    }
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const char zeichen : bytes) {
        const auto byte = static_cast<unsigned char>(zeichen);
        if (byte >= 0x80 && byte <= 0x9F) {
            Utf8Anhaengen(text, Cp1252Oben[byte - 0x80]);
        } else {
            // Outside 0x80 to 0x9F a Windows-1252 byte equals its code point: FC becomes C3 BC.
            Utf8Anhaengen(text, byte);
        }
    }
    return text;
}

} // namespace kapsolin
