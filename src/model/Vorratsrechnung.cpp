#include "Vorratsrechnung.h"

#include "Dosis.h"

#include <algorithm>
#include <cmath>

namespace kapsolin {

namespace {

// Stock and day counts are 32-bit and wrap around like two's-complement machine arithmetic;
// unsigned arithmetic gives that without signed overflow.
std::int32_t Differenz(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

std::int32_t Vielfaches(std::uint32_t faktor, std::int32_t a) {
    return static_cast<std::int32_t>(faktor * static_cast<std::uint32_t>(a));
}

// The fraction of the days taken, cut toward zero; exact in double for every 32-bit count.
std::int32_t TeilVonTagen(std::int32_t tage, double anteil) {
    return static_cast<std::int32_t>(std::trunc(tage * anteil));
}

// Half of the number, a tie going to the even neighbour.
std::int32_t HaelfteGeradeGerundet(std::int32_t zahl) {
    const std::int32_t abgerundet = zahl >> 1;
    if (zahl % 2 == 0 || abgerundet % 2 == 0) {
        return abgerundet;
    }
    return abgerundet + 1;
}

} // namespace

namespace {

struct GelesenerText {
    bool IstZahl = false;
    bool Negativ = false;
    std::uint32_t Betrag = 0; // the low 32 bits of the magnitude
    bool Ausserhalb = false;  // the value lies outside the 32-bit signed range
};

// Decimal integer after optional blanks or tabs and one sign, digits to the end.
GelesenerText ZahlLesen(std::string_view text) {
    GelesenerText gelesen;
    if (text.size() >= 256) {
        return gelesen;
    }
    std::size_t pos = text.find_first_not_of(" \t");
    if (pos == std::string_view::npos) {
        return gelesen;
    }
    gelesen.Negativ = text[pos] == '-';
    if (text[pos] == '-' || text[pos] == '+') {
        ++pos;
    }
    if (pos == text.size()) {
        return gelesen;
    }
    // The exact magnitude up to just beyond the range; it stops growing there.
    constexpr std::uint64_t Grenze = std::uint64_t{1} << 32;
    std::uint64_t betrag = 0;
    for (; pos < text.size(); ++pos) {
        const char zeichen = text[pos];
        if (zeichen < '0' || zeichen > '9') {
            return gelesen;
        }
        const auto ziffer = static_cast<std::uint32_t>(zeichen - '0');
        gelesen.Betrag = gelesen.Betrag * 10u + ziffer;
        betrag = std::min(betrag * 10 + ziffer, Grenze);
    }
    gelesen.IstZahl = true;
    const std::uint64_t hoechstens =
        gelesen.Negativ ? std::uint64_t{1} << 31 : (std::uint64_t{1} << 31) - 1;
    gelesen.Ausserhalb = betrag > hoechstens;
    return gelesen;
}

} // namespace

std::int32_t TextZuZahl(std::string_view text) {
    return ZahlAusText(text).value_or(0);
}

std::optional<std::int32_t> ZahlAusText(std::string_view text) {
    const GelesenerText gelesen = ZahlLesen(text);
    if (!gelesen.IstZahl) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(gelesen.Negativ ? 0u - gelesen.Betrag : gelesen.Betrag);
}

bool ZahlAusserhalbDesBereichs(std::string_view text) {
    return ZahlLesen(text).Ausserhalb;
}

std::string DezimalText(std::int32_t zahl) {
    return std::to_string(zahl);
}

std::int32_t VorratNachTagen(std::string_view vorrat, std::string_view dosis, std::int32_t tage) {
    const std::int32_t bestand = TextZuZahl(vorrat);
    switch (DosisIndex(dosis)) {
    case 1:
        return Differenz(bestand, TeilVonTagen(tage, 0.25));
    case 2:
        return Differenz(bestand, TeilVonTagen(tage, 0.5));
    case 3:
        return Differenz(bestand, tage);
    case 4:
        return Differenz(bestand, Vielfaches(2, tage));
    case 5:
        return Differenz(bestand, Vielfaches(3, tage));
    default:
        return 0;
    }
}

std::int32_t ReichweiteTage(std::string_view vorrat, std::string_view dosis, std::int32_t tage) {
    const std::int32_t bestand = TextZuZahl(vorrat);
    switch (DosisIndex(dosis)) {
    case 1:
        return Differenz(Vielfaches(4, bestand), tage % 4);
    case 2:
        return Differenz(Vielfaches(2, bestand), tage % 2);
    case 3:
        return bestand;
    case 4:
        return HaelfteGeradeGerundet(bestand);
    case 5:
        return static_cast<std::int32_t>(std::round(bestand / 3.0));
    default:
        return 0;
    }
}

} // namespace kapsolin
