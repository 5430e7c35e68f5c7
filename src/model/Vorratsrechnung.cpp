#include "Vorratsrechnung.h"

#include "Dosis.h"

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

std::int32_t TextZuZahl(std::string_view text) {
    return ZahlAusText(text).value_or(0);
}

std::optional<std::int32_t> ZahlAusText(std::string_view text) {
    if (text.size() >= 256) {
        return std::nullopt;
    }
    std::size_t pos = text.find_first_not_of(" \t");
    if (pos == std::string_view::npos) {
        return std::nullopt;
    }
    const bool negativ = text[pos] == '-';
    if (text[pos] == '-' || text[pos] == '+') {
        ++pos;
    }
    if (pos == text.size()) {
        return std::nullopt;
    }
    std::uint32_t betrag = 0;
    for (; pos < text.size(); ++pos) {
        const char zeichen = text[pos];
        if (zeichen < '0' || zeichen > '9') {
            return std::nullopt;
        }
        betrag = betrag * 10u + static_cast<std::uint32_t>(zeichen - '0');
    }
    return static_cast<std::int32_t>(negativ ? 0u - betrag : betrag);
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
