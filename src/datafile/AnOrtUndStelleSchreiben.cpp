#include "AnOrtUndStelleSchreiben.h"

#include "BlockweiseLesen.h"
#include "Dateiformat.h"
#include "Dateisystem.h"
#include "Schluessel.h"
#include "Speicherschritte.h"
#include "Systemaufrufe.h"

#include <algorithm>
#include <string_view>

namespace kapsolin {

namespace {

bool SchreibenAb(Dateigriff datei, std::uint64_t stelle, std::string_view inhalt) {
    return Aufrufe().Positionieren(datei, stelle) == 0 && AllesSchreiben(datei, inhalt);
}

// The file's data, as a reader takes them: its bytes from the start to the first Ctrl-Z. Data
// larger than a reader takes are refused, and the in-place save with them.
DateiErgebnis DatenteilLesen(Dateigriff datei, std::string& daten) {
    if (Aufrufe().Positionieren(datei, 0) != 0) {
        return Fehlschlag(Schreibfehler, LetzterFehler());
    }
    std::string puffer(LeseBlockGroesse, '\0');
    while (true) {
        const ssize_t gelesen = Aufrufe().Lesen(datei, puffer.data(), puffer.size());
        if (gelesen < 0 && Unterbrochen(LetzterFehler())) {
            continue;
        }
        if (gelesen < 0) {
            return Fehlschlag(Schreibfehler, LetzterFehler());
        }
        const std::string_view block =
            std::string_view(puffer).substr(0, static_cast<std::size_t>(gelesen));
        const std::string_view teil = Datenteil(block);
        daten += teil;
        if (daten.size() > GroessteDatei) {
            return {DateiStatus::Fehler, ZuGrossZumSpeichern()};
        }
        if (gelesen == 0 || teil.size() < block.size()) {
            return {};
        }
    }
}

// Where an in-place save was cut short after its step 2, the data end in lines that set every
// key (see below), which decide alone what the file reads as. Their start, or npos.
std::size_t LetzteAlleSchluesselZeilen(std::string_view daten) {
    const std::string anfang = "\n" + Schluesselliste()[0];
    const std::size_t stelle = daten.rfind(anfang);
    if (stelle == std::string_view::npos) {
        return std::string_view::npos;
    }
    const std::string_view zeilen = daten.substr(stelle + 1);
    return AlleSchluesselZeilen(zeilen) == zeilen ? stelle + 1 : std::string_view::npos;
}

} // namespace

// The content written over the file itself: only where no temporary file can be made beside it.
// A kill or a power cut at any moment leaves a file that reads as the old or the new list; the
// reader stops at a Ctrl-Z and lets later lines override earlier ones, and the writing leans on
// both. With `zeilen` the lines that set every key to its new value:
//   1. behind where the reader stops (at `ende`), a Ctrl-Z, then `zeilen`, then a Ctrl-Z: still
//      the old list;
//   2. that first Ctrl-Z becomes a line end, one byte: now the new list, whatever lies in front;
//   3. the new content written over the front and flushed, only then the file cut to it and
//      flushed again: a length on the disk never runs ahead of the bytes before it.
// `zeilen` begin behind the longest `zeilen` could be, so that a save cut short after step 2 can
// be folded up by the next: it copies the lines to the front and ends the data behind them, so
// that cut-short saves never stack blocks and the file stays within what a reader takes.
DateiErgebnis AnOrtUndStelleSchreiben(Dateigriff datei, std::uint64_t groesse,
                                      const std::string& inhalt) {
    std::string daten;
    if (DateiErgebnis gelesen = DatenteilLesen(datei, daten); !gelesen.Erledigt()) {
        return gelesen;
    }
    const std::size_t alteZeilen = LetzteAlleSchluesselZeilen(daten);
    const bool falten =
        alteZeilen != std::string_view::npos && daten.size() - alteZeilen + 1 <= alteZeilen;
    const std::uint64_t ende = falten ? daten.size() - alteZeilen : daten.size();
    const std::string zeilen = AlleSchluesselZeilen(inhalt);
    const std::uint64_t zeilenAnfang = std::max<std::uint64_t>(ende + 2, zeilen.size() + 1);
    // The file must read at every moment, so it may not grow past what a reader takes.
    if (zeilenAnfang + zeilen.size() + 1 > GroessteDatei) {
        return {DateiStatus::Fehler, ZuGrossZumSpeichern()};
    }

    if (falten) {
        const std::string_view gefaltet = std::string_view(daten).substr(alteZeilen);
        if (!SchreibenAb(datei, 0, gefaltet) || !Flushen(datei) ||
            !SchreibenAb(datei, ende, std::string(1, DatenEnde)) || !Flushen(datei)) {
            return Fehlschlag(Schreibfehler, LetzterFehler());
        }
    }

    std::string nachspann(1, DatenEnde);
    nachspann.append(static_cast<std::size_t>(zeilenAnfang - ende - 2), ' ');
    nachspann += '\n';
    nachspann += zeilen;
    nachspann += DatenEnde;
    if (!SchreibenAb(datei, ende, nachspann) || !Flushen(datei)) {
        const int fehler = LetzterFehler();
        // Back to the old length; what lay behind a Ctrl-Z of the old file is never read.
        Aufrufe().Kuerzen(datei, groesse);
        return Fehlschlag(Schreibfehler, fehler);
    }
    if (!SchreibenAb(datei, ende, "\n") || !Flushen(datei)) {
        return Fehlschlag(Schreibfehler, LetzterFehler());
    }
    if (!SchreibenAb(datei, 0, inhalt) || !Flushen(datei) ||
        Aufrufe().Kuerzen(datei, inhalt.size()) != 0) {
        return Fehlschlag(Schreibfehler, LetzterFehler());
    }
    if (!Flushen(datei)) {
        return Fehlschlag(DateiNichtAufDatentraeger, LetzterFehler());
    }
    return {};
}

} // namespace kapsolin
