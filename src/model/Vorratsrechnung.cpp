#include "Vorratsrechnung.h"

#include "Dosis.h"

#include <algorithm>

namespace kapsolin {

namespace {

// Stock and day counts are 32-bit and wrap around like two's-complement machine arithmetic: the
// exact 64-bit value keeps its low 32 bits.
std::int32_t Abgeschnitten(std::int64_t wert) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(wert));
}

// The quotient rounded to the nearest integer, a tie going to the even neighbour; nenner > 0.
std::int64_t GeradeGerundet(std::int64_t zaehler, std::int64_t nenner) {
    std::int64_t quotient = zaehler / nenner;
    std::int64_t rest = zaehler % nenner;
    if (rest < 0) {
        --quotient;
        rest += nenner;
    }
    if (2 * rest > nenner || (2 * rest == nenner && quotient % 2 != 0)) {
        ++quotient;
    }
    return quotient;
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
GelesenerText TextLesen(std::string_view text) {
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
    return ZahlLesen(text).Zahl;
}

GeleseneZahl ZahlLesen(std::string_view text) {
    const GelesenerText gelesen = TextLesen(text);
    if (!gelesen.IstZahl) {
        return {.Zahl = std::nullopt, .Ausserhalb = false};
    }
    return {.Zahl =
                static_cast<std::int32_t>(gelesen.Negativ ? 0u - gelesen.Betrag : gelesen.Betrag),
            .Ausserhalb = gelesen.Ausserhalb};
}

std::string DezimalText(std::int64_t zahl) {
    return std::to_string(zahl);
}

// The tablets taken in `tage` days, cut toward zero: a broken tablet counts once its last piece
// is taken.
std::int32_t VorratNachTagen(std::int32_t vorrat, const Dosis& dosis, std::int32_t tage) {
    const Bruch& proTag = dosis.TablettenProTag;
    if (proTag.Zaehler == 0) {
        return 0;
    }
    const std::int64_t genommen = std::int64_t{tage} * proTag.Zaehler / proTag.Nenner;
    return Abgeschnitten(vorrat - genommen);
}

// The days the stock lasts, less the days since the last whole tablet, which the stock still
// counts as whole.
std::int32_t ReichweiteTage(std::int32_t vorrat, const Dosis& dosis, std::int32_t tage) {
    return Abgeschnitten(ReichweiteTageGenau(vorrat, dosis, tage));
}

std::int64_t ReichweiteTageGenau(std::int32_t vorrat, const Dosis& dosis, std::int32_t tage) {
    const Bruch& proTag = dosis.TablettenProTag;
    if (proTag.Zaehler == 0) {
        return 0;
    }
    const std::int64_t tageZumVorrat =
        GeradeGerundet(std::int64_t{vorrat} * proTag.Nenner, proTag.Zaehler);
    return tageZumVorrat - tage % proTag.Nenner;
}

std::int32_t VorratNachTagen(std::string_view vorrat, std::string_view dosis, std::int32_t tage) {
    return VorratNachTagen(TextZuZahl(vorrat), DosisFuer(dosis), tage);
}

std::int32_t ReichweiteTage(std::string_view vorrat, std::string_view dosis, std::int32_t tage) {
    return ReichweiteTage(TextZuZahl(vorrat), DosisFuer(dosis), tage);
}

} // namespace kapsolin
