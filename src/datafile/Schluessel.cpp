/*
 * Ties each key of the data file to the saved value it stands for, through one shared numbering:
 * the list gives the text for an index, and WertZu gives the field for the same index.
 */
#include "Schluessel.h"

namespace kapsolin {

const std::array<std::string, AnzahlSchluessel>& Schluesselliste() {
    static const std::array<std::string, AnzahlSchluessel> liste = [] {
        std::array<std::string, AnzahlSchluessel> schluessel;
        schluessel[0] = "LetztesDatum=";
        for (int zeile = 0; zeile < AnzahlZeilen; ++zeile) {
            // Rows count from 0 here but from 1 in the file. The equals sign keeps "Medikament1="
            // from being the beginning of "Medikament10=".
            const std::string nummer = std::to_string(zeile + 1) + "=";
            schluessel[SchluesselIndex(zeile, Feld::Medikament)] = "Medikament" + nummer;
            schluessel[SchluesselIndex(zeile, Feld::Einnahme)] = "Einnahme" + nummer;
            schluessel[SchluesselIndex(zeile, Feld::Vorrat)] = "Vorrat" + nummer;
        }
        return schluessel;
    }();
    return liste;
}

std::string& WertZu(GespeicherteWerte& werte, int schluessel) {
    if (schluessel == 0) {
        return werte.LetztesDatum;
    }
    // Reverses SchluesselIndex: key 5 gives row (5 - 1) / 3 = 1 and field (5 - 1) % 3 = 1, so
    // "Einnahme2=".
    GespeicherteZeile& zeile =
        werte.Zeilen[static_cast<std::size_t>((schluessel - 1) / FelderJeZeile)];
    switch (static_cast<Feld>((schluessel - 1) % FelderJeZeile)) {
    case Feld::Medikament:
        return zeile.Medikament;
    case Feld::Einnahme:
        return zeile.Einnahme;
    default:
        return zeile.Vorrat;
    }
}

} // namespace kapsolin
