#include "AnOrtUndStelleSchreiben.h"

#include "BlockweiseLesen.h"
#include "Dateiformat.h"
#include "Dateistand.h"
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

// Up to `hoechstens` bytes from the file's position on; fewer where it ends before.
DateiErgebnis Lesen(Dateigriff datei, std::size_t hoechstens, std::string& gelesen) {
    gelesen.clear();
    std::string puffer(LeseBlockGroesse, '\0');
    while (gelesen.size() < hoechstens) {
        const ssize_t anzahl = Aufrufe().Lesen(
            datei, puffer.data(), std::min(puffer.size(), hoechstens - gelesen.size()));
        if (anzahl < 0 && Unterbrochen(LetzterFehler())) {
            continue;
        }
        if (anzahl < 0) {
            return Fehlschlag(Schreibfehler, LetzterFehler());
        }
        if (anzahl == 0) {
            break;
        }
        gelesen.append(puffer.data(), static_cast<std::size_t>(anzahl));
    }
    return {};
}

// The whole file. One larger than a reader takes is refused, and the in-place save with it.
DateiErgebnis GanzLesen(Dateigriff datei, std::string& inhalt) {
    if (Aufrufe().Positionieren(datei, 0) != 0) {
        return Fehlschlag(Schreibfehler, LetzterFehler());
    }
    if (DateiErgebnis gelesen = Lesen(datei, GroessteDatei + 1, inhalt); !gelesen.Erledigt()) {
        return gelesen;
    }
    if (inhalt.size() > GroessteDatei) {
        return {DateiStatus::Fehler, ZuGrossZumSpeichern()};
    }
    return {};
}

// Sets the file's position to `stelle` for the next write. With `pruefen` only once a look at the
// whole file through the handle finds it still holding `bild`, the bytes this save expects there:
// Geaendert where another program has written it meanwhile. The look reads behind `stelle` first
// and then from the start up to it, so that no other call comes between its last read and the
// write.
DateiErgebnis Schreibstelle(Dateigriff datei, std::string_view bild, std::size_t stelle,
                            bool pruefen) {
    if (Aufrufe().Positionieren(datei, stelle) != 0) {
        return Fehlschlag(Schreibfehler, LetzterFehler());
    }
    if (!pruefen) {
        return {};
    }
    std::string jetzt;
    // One byte more than expected shows a file another program lengthened.
    if (DateiErgebnis gelesen = Lesen(datei, bild.size() - stelle + 1, jetzt);
        !gelesen.Erledigt()) {
        return gelesen;
    }
    if (jetzt != bild.substr(stelle)) {
        return AnderswoGeaendert();
    }
    if (Aufrufe().Positionieren(datei, 0) != 0) {
        return Fehlschlag(Schreibfehler, LetzterFehler());
    }
    if (DateiErgebnis gelesen = Lesen(datei, stelle, jetzt); !gelesen.Erledigt()) {
        return gelesen;
    }
    return jetzt == bild.substr(0, stelle) ? DateiErgebnis{} : AnderswoGeaendert();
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
// The program's readers wait for the lock held throughout. Another program may still write the
// file meanwhile: its data are compared with `erwartet` once the lock is held, and the whole file
// with what this save left in it right before step 1 and right before step 2, so that such a
// change is kept and nothing switched. Only the folding writes without such a look.
DateiErgebnis AnOrtUndStelleSchreiben(Dateigriff datei, const std::string& inhalt,
                                      const Dateistand* erwartet) {
    const Zugriffssperre sperre(datei, true);
    if (!sperre.Frei()) {
        return {DateiStatus::Fehler, Fehlergrund(LetzterFehler())};
    }
    std::string alt;
    if (DateiErgebnis gelesen = GanzLesen(datei, alt); !gelesen.Erledigt()) {
        return gelesen;
    }
    const std::string_view daten = Datenteil(alt);
    if (erwartet != nullptr && (!erwartet->Vorhanden || daten != Datenteil(erwartet->Daten))) {
        return AnderswoGeaendert();
    }
    const std::size_t alteZeilen = LetzteAlleSchluesselZeilen(daten);
    const bool falten =
        alteZeilen != std::string_view::npos && daten.size() - alteZeilen + 1 <= alteZeilen;
    const std::size_t ende = falten ? daten.size() - alteZeilen : daten.size();
    const std::string zeilen = AlleSchluesselZeilen(inhalt);
    const std::size_t zeilenAnfang = std::max(ende + 2, zeilen.size() + 1);
    // The file must read at every moment, so it may not grow past what a reader takes.
    if (zeilenAnfang + zeilen.size() + 1 > GroessteDatei) {
        return {DateiStatus::Fehler, ZuGrossZumSpeichern()};
    }

    // The file's bytes as this save leaves them, step by step.
    std::string bild = alt;
    if (falten) {
        const std::string gefaltet(daten.substr(alteZeilen));
        if (!SchreibenAb(datei, 0, gefaltet) || !Flushen(datei) ||
            !SchreibenAb(datei, ende, std::string(1, DatenEnde)) || !Flushen(datei)) {
            return Fehlschlag(Schreibfehler, LetzterFehler());
        }
        bild.replace(0, gefaltet.size(), gefaltet);
        bild[ende] = DatenEnde;
    }

    std::string nachspann(1, DatenEnde);
    nachspann.append(zeilenAnfang - ende - 2, ' ');
    nachspann += '\n';
    nachspann += zeilen;
    nachspann += DatenEnde;
    // Another program's bytes behind the end mark would be written over: looked at first.
    const bool pruefen = erwartet != nullptr;
    if (DateiErgebnis stelle = Schreibstelle(datei, bild, ende, pruefen); !stelle.Erledigt()) {
        return stelle;
    }
    if (!AllesSchreiben(datei, nachspann) || !Flushen(datei)) {
        const int fehler = LetzterFehler();
        // Back to the old length; what lay behind a Ctrl-Z of the old file is never read.
        Aufrufe().Kuerzen(datei, alt.size());
        return Fehlschlag(Schreibfehler, fehler);
    }
    bild.resize(std::max(bild.size(), ende + nachspann.size()));
    bild.replace(ende, nachspann.size(), nachspann);

    // The last look before the new list counts. Where it finds a change, nothing is switched: what
    // this save appended stays behind the end mark, where no reader looks.
    if (DateiErgebnis stelle = Schreibstelle(datei, bild, ende, pruefen); !stelle.Erledigt()) {
        return stelle;
    }
    if (!AllesSchreiben(datei, "\n") || !Flushen(datei)) {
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
