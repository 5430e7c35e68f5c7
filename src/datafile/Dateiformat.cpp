/*
 * Turns the stored values into the data file's text and back. Dateiinhalt writes the date and the
 * named rows, and InhaltLesen has a Zeilenleser fill the values from text. AlleSchluesselZeilen
 * chains reading and writing for the in-place save.
 */
#include "Dateiformat.h"

#include "Schluessel.h"
#include "Zeilenleser.h"

namespace kapsolin {

namespace {

void ZeileAnhaengen(std::string& inhalt, int schluessel, std::string_view wert) {
    inhalt += Schluesselliste()[static_cast<std::size_t>(schluessel)];
    inhalt += wert;
    inhalt += "\r\n";
}

} // namespace

std::string Dateiinhalt(const GespeicherteWerte& werte, std::string_view heuteText) {
    std::string inhalt;
    ZeileAnhaengen(inhalt, 0, heuteText);
    for (int zeile = 0; zeile < AnzahlZeilen; ++zeile) {
        const GespeicherteZeile& werteZeile = werte.Zeilen[static_cast<std::size_t>(zeile)];
        // A row without a name is an unused row: its dose and stock are not kept.
        if (werteZeile.Medikament.empty()) {
            // Each row has its own keys, so a gap does not shift later rows.
            continue;
        }
        ZeileAnhaengen(inhalt, SchluesselIndex(zeile, Feld::Medikament), werteZeile.Medikament);
        ZeileAnhaengen(inhalt, SchluesselIndex(zeile, Feld::Einnahme), werteZeile.Einnahme);
        ZeileAnhaengen(inhalt, SchluesselIndex(zeile, Feld::Vorrat), werteZeile.Vorrat);
    }
    return inhalt;
}

std::string_view Datenteil(std::string_view inhalt) {
    // Without an end mark find gives npos and the whole text is returned.
    return inhalt.substr(0, inhalt.find(DatenEnde));
}

void InhaltLesen(std::string_view inhalt, GespeicherteWerte& werte) {
    Zeilenleser leser(werte);
    if (leser.Verarbeite(inhalt)) {
        leser.Abschliessen();
    }
}

std::string AlleSchluesselZeilen(std::string_view inhalt) {
    GespeicherteWerte werte;
    InhaltLesen(inhalt, werte);
    std::string zeilen;
    // Empty values get a line too: a left-out key would let an older line in front of these still
    // count.
    for (int schluessel = 0; schluessel < AnzahlSchluessel; ++schluessel) {
        ZeileAnhaengen(zeilen, schluessel, WertZu(werte, schluessel));
    }
    return zeilen;
}

} // namespace kapsolin
