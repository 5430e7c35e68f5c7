/*
 * Turns saved or edited rows into the supply list, and that list into its reorder lines.
 * VorratslisteFuer builds the rows for file and window alike; VorratslisteDesFensters picks the
 * values and the day count it gets. Nachbestellzeilen reads nothing but the finished list, so the
 * day count stored there must be the one its stocks were computed with.
 */
#include "Vorratsliste.h"

#include "Dosis.h"
#include "Nachbestellung.h"
#include "VorratAnpassen.h"
#include "Vorratsrechnung.h"
#include "Zeichensatz.h"
#include "ZeilenGeaendert.h"

namespace kapsolin {

namespace {

std::string Fehlzeile(const ListenZeile& zeile, std::int32_t tageVergangen) {
    const std::string name = zeile.Name + ": ";
    const std::string tage = DezimalText(NachbestellTage) + " Tage";
    // No value and zero are different answers: without a value the need is unknown, while zero
    // means the stock lasts the whole period.
    const std::optional<std::int64_t> fehlend =
        FehlendeTabletten(zeile.Vorrat, zeile.Dosis, tageVergangen, NachbestellTage);
    if (!fehlend) {
        return name + "keine Einnahme gewählt, der Bedarf ist unbekannt";
    }
    if (*fehlend == 0) {
        return name + "keine Tablette fehlt für " + tage;
    }
    if (*fehlend == 1) {
        return name + "1 Tablette fehlt für " + tage;
    }
    return name + DezimalText(*fehlend) + " Tabletten fehlen für " + tage;
}

} // namespace

Vorratsliste VorratslisteFuer(const GespeicherteWerte& werte, std::int32_t tageVergangen,
                              Datumswert heute) {
    // The date's text is kept even where DatumLesen cannot read it, so its validity travels in a
    // flag of its own.
    Vorratsliste liste{.Heute = DatumText(heute),
                       .Speicherdatum = AnzeigeText(werte.LetztesDatum),
                       .SpeicherdatumGueltig = DatumLesen(werte.LetztesDatum).has_value(),
                       .TageVergangen = tageVergangen,
                       .Ungespeichert = false,
                       .Zeilen = {}};
    for (const GespeicherteZeile& zeile : werte.Zeilen) {
        const ZeilenAnzeige anzeige = VorratAnpassen(zeile, tageVergangen, heute);
        // Skipped rows leave no gap, so a position in liste.Zeilen is not a row number in
        // werte.Zeilen.
        if (!anzeige.Gefuellt) {
            continue;
        }
        liste.Zeilen.push_back(
            {.Name = AnzeigeText(zeile.Medikament),
             .Dosis = std::string(Dosisliste[static_cast<std::size_t>(DosisIndex(zeile.Einnahme))]),
             .Vorrat = anzeige.Vorrat,
             .Tage = anzeige.Tage,
             .Datum = anzeige.Datum,
             .Licht = anzeige.Farbe});
    }
    return liste;
}

Vorratsliste VorratslisteDesFensters(const GespeicherteWerte& dateiwerte,
                                     std::int32_t tageVergangen,
                                     const std::array<GespeicherteZeile, AnzahlZeilen>& gezeigt,
                                     const std::array<GespeicherteZeile, AnzahlZeilen>& bildschirm,
                                     Datumswert heute) {
    if (!ZeilenGeaendert(bildschirm, gezeigt)) {
        return VorratslisteFuer(dateiwerte, tageVergangen, heute);
    }
    GespeicherteWerte bearbeitet = dateiwerte;
    bearbeitet.Zeilen = bildschirm;
    // The screen's stocks are already brought up to date, so the days must be 0 here. With one
    // tablet a day and 3 days elapsed, a saved 20 shows as 17; passing 3 again would make it 14.
    Vorratsliste liste = VorratslisteFuer(bearbeitet, 0, heute);
    liste.Ungespeichert = true;
    return liste;
}

std::vector<std::string> Nachbestellzeilen(const Vorratsliste& liste) {
    std::vector<std::string> zeilen;
    for (const ListenZeile& zeile : liste.Zeilen) {
        if (Nachbestellen(zeile.Licht)) {
            zeilen.push_back(Fehlzeile(zeile, liste.TageVergangen));
        }
    }
    // Covers a list without rows as well as one with green rows alone, so the result is never
    // empty.
    if (zeilen.empty()) {
        zeilen.emplace_back("Kein Vorrat muss nachbestellt werden.");
    }
    return zeilen;
}

} // namespace kapsolin
