#include "Pruefung.h"

#include "Anfangsanzeige.h"
#include "Dosis.h"
#include "Vorratsliste.h"
#include "Vorratsrechnung.h"
#include "Zeichensatz.h"

#include <algorithm>
#include <array>

namespace kapsolin::pruefen {

namespace {

std::string_view Lichtwort(Ampelfarbe licht) {
    switch (licht) {
    case Ampelfarbe::clRed:
        return "rot";
    case Ampelfarbe::clYellow:
        return "gelb";
    default:
        return "grün";
    }
}

// A name from a hand-edited file could carry a tab or an escape sequence; neither may move the
// columns or reach the terminal. The text is UTF-8, so the C1 controls (U+0080 to U+009F, CSI
// among them) come as C2 80 to C2 9F; each control becomes one '?', keeping the column widths.
std::string Sichtbar(std::string_view text) {
    std::string sichtbar;
    sichtbar.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7F) {
            sichtbar += '?';
        } else if (byte == 0xC2 && i + 1 < text.size() &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9F &&
                   static_cast<unsigned char>(text[i + 1]) >= 0x80) {
            sichtbar += '?';
            ++i;
        } else {
            sichtbar += text[i];
        }
    }
    return sichtbar;
}

void Auffuellen(std::string& zeile, std::size_t zeichen, std::size_t breite) {
    zeile.append(breite > zeichen ? breite - zeichen : 0, ' ');
}

std::string Tageszahl(std::int64_t tage, std::string_view einzahl, std::string_view mehrzahl) {
    return DezimalText(tage) + " " + std::string(tage == 1 ? einzahl : mehrzahl);
}

} // namespace

Pruefergebnis Pruefen(const GespeicherteWerte& werte, Datumswert heute) {
    const AnfangsanzeigeErgebnis anfang = Anfangsanzeige(werte, heute);
    Pruefergebnis ergebnis{.Zeilen = {},
                           .LetztesDatum = AnzeigeText(werte.LetztesDatum),
                           .SpeicherdatumBekannt = anfang.Auswertung.SpeicherdatumBekannt,
                           .TageVergangen = anfang.Auswertung.TageVergangen,
                           .Status = StatusGruen};
    for (std::size_t i = 0; i < AnzahlZeilen; ++i) {
        const ZeilenAnzeige& anzeige = anfang.Zeilen[i];
        if (!anzeige.Gefuellt) {
            continue;
        }
        ergebnis.Zeilen.push_back(
            {.Name = AnzeigeText(werte.Zeilen[i].Medikament),
             .Dosis = std::string(Dosisliste[static_cast<std::size_t>(anfang.DosisPositionen[i])]),
             .Vorrat = anzeige.Vorrat,
             .Tage = anzeige.Tage,
             .TageZahl = anzeige.TageZahl,
             .Datum = anzeige.Datum,
             .Licht = anzeige.Farbe});
        const int status = anzeige.Farbe == Ampelfarbe::clRed      ? StatusRot
                           : anzeige.Farbe == Ampelfarbe::clYellow ? StatusGelb
                                                                   : StatusGruen;
        ergebnis.Status = std::max(ergebnis.Status, status);
    }
    return ergebnis;
}

std::size_t Zeichenzahl(std::string_view utf8) {
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char zeichen) {
        return (static_cast<unsigned char>(zeichen) & 0xC0) != 0x80;
    }));
}

std::string Bericht(const Pruefergebnis& ergebnis) {
    // Columns: name and dose to the left, the numbers to the right, the date and the light word
    // to the left, each heading as its column; nothing trails the last column.
    constexpr std::size_t Spalten = Spaltenkoepfe.size();
    constexpr std::array<bool, Spalten> Rechts{false, false, true, true, false, false};
    constexpr std::size_t NamenspalteHoechstens = 40;
    std::vector<std::array<std::string, Spalten>> tabelle;
    // The page's headings above the columns, where there are rows to head.
    if (!ergebnis.Zeilen.empty()) {
        tabelle.emplace_back();
        std::copy(Spaltenkoepfe.begin(), Spaltenkoepfe.end(), tabelle.back().begin());
    }
    for (const PruefZeile& zeile : ergebnis.Zeilen) {
        tabelle.push_back({Sichtbar(zeile.Name), zeile.Dosis, zeile.Vorrat, zeile.Tage, zeile.Datum,
                           std::string(Lichtwort(zeile.Licht))});
    }
    std::array<std::size_t, Spalten> breiten{};
    for (const auto& zellen : tabelle) {
        for (std::size_t s = 0; s < Spalten; ++s) {
            breiten[s] = std::max(breiten[s], Zeichenzahl(zellen[s]));
        }
    }
    // A name longer than this runs on past its column on its own line instead of padding every
    // other line to its length.
    breiten[0] = std::min(breiten[0], NamenspalteHoechstens);

    std::string bericht;
    for (const auto& zellen : tabelle) {
        std::string zeile;
        for (std::size_t s = 0; s < Spalten; ++s) {
            if (s > 0) {
                zeile += "  ";
            }
            const std::size_t zeichen = Zeichenzahl(zellen[s]);
            if (Rechts[s]) {
                Auffuellen(zeile, zeichen, breiten[s]);
            }
            zeile += zellen[s];
            if (!Rechts[s] && s + 1 < Spalten) {
                Auffuellen(zeile, zeichen, breiten[s]);
            }
        }
        bericht += zeile + "\n";
    }

    if (ergebnis.SpeicherdatumBekannt) {
        bericht += "Speicherdatum " + Sichtbar(ergebnis.LetztesDatum) + ", " +
                   Tageszahl(ergebnis.TageVergangen, "Tag", "Tage") + " vergangen\n";
    } else {
        bericht += "Kein gültiges Speicherdatum, die Vorräte wurden nicht angepasst\n";
    }
    return bericht;
}

std::optional<Benachrichtigung> BenachrichtigungFuer(const Pruefergebnis& ergebnis) {
    if (ergebnis.Status == StatusGruen) {
        return std::nullopt;
    }
    Benachrichtigung nachricht{
        .Titel = "Kapsolin: Vorrat geht zur Neige",
        .Zeilen = {},
        .Dringlichkeit = static_cast<unsigned char>(ergebnis.Status == StatusRot ? 2 : 1)};
    for (const Ampelfarbe licht : {Ampelfarbe::clRed, Ampelfarbe::clYellow}) {
        for (const PruefZeile& zeile : ergebnis.Zeilen) {
            if (zeile.Licht != licht) {
                continue;
            }
            std::string text = Sichtbar(zeile.Name) + ": ";
            if (zeile.TageZahl > 0) {
                text += "noch " + Tageszahl(zeile.TageZahl, "Tag", "Tage") + ", bis " + zeile.Datum;
            } else {
                text +=
                    Tageszahl(zeile.TageZahl, "Tag", "Tage") + ", aufgebraucht am " + zeile.Datum;
            }
            nachricht.Zeilen.push_back(std::move(text));
        }
    }
    return nachricht;
}

} // namespace kapsolin::pruefen
