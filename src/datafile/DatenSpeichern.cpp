#include "BlockweiseLesen.h"
#include "Dateiformat.h"
#include "Dateisystem.h"
#include "Datendatei.h"
#include "Schluessel.h"
#include "Systemaufrufe.h"
#include "TemporaereDatei.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace kapsolin {

namespace {

// The steps a failure names in front of its reason.
constexpr const char* NichtAngelegt = "Die Datei kann nicht angelegt werden";
constexpr const char* Schreibfehler = "Schreibfehler";
constexpr const char* DateiNichtAufDatentraeger =
    "Die Datei kann nicht auf den Datenträger geschrieben werden";
constexpr const char* NichtErsetzt = "Die Datei kann nicht ersetzt werden";
constexpr const char* OrdnerNichtAufDatentraeger =
    "Der Ordner kann nicht auf den Datenträger geschrieben werden";

DateiErgebnis Fehlschlag(const char* schritt, int fehlernummer) {
    return {DateiStatus::Fehler, Schrittgrund(schritt, fehlernummer)};
}

std::string Dateiname(const std::string& pfad) {
    return pfad.substr(OrdnerAus(pfad).size());
}

// Removes the temporary files that saves cut short by a kill or a power cut left beside `ziel`:
// each is a full copy of a list. The window holds its lock on the file while it saves, so none
// of them belongs to a save still running.
void ResteEntfernen(const std::string& ziel) {
    const std::string ordner = Ordner(ziel);
    const std::string zielName = Dateiname(ziel);
    for (const std::string& name : DateienIm(ordner)) {
        if (IstTemporaererName(name, zielName)) {
            DateiEntfernen(ordner + name);
        }
    }
}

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

// Another program that holds the file open (a virus scanner, an editor) mostly lets go of it
// within a second: a step it blocks is tried again meanwhile.
constexpr int Versuche = 10;
constexpr auto Pause = std::chrono::milliseconds(100);

template <typename Schritt> bool MitGeduld(Schritt schritt) {
    for (int versuch = 1;; ++versuch) {
        if (schritt()) {
            return true;
        }
        if (versuch == Versuche || !Voruebergehend(LetzterFehler())) {
            return false;
        }
        std::this_thread::sleep_for(Pause);
    }
}

// The target as it is now: missing, or a regular file open for writing, or the failure to say.
struct Bestehend {
    Dateideskriptor Datei;
    Dateiinfo Info;
    std::optional<DateiErgebnis> Fehler;
};

std::optional<DateiErgebnis> KeineNormale(const Dateiinfo& info) {
    if (info.Art == Dateiart::Ordner) {
        return DateiErgebnis{DateiStatus::Fehler, Schrittgrund(NichtAngelegt, IstEinOrdner())};
    }
    if (info.Art != Dateiart::Regulaer) {
        return DateiErgebnis{DateiStatus::Fehler, Schrittgrund(NichtAngelegt, KeineNormaleDatei())};
    }
    return std::nullopt;
}

void BestehendeOeffnen(const std::string& ziel, Bestehend& bestehend) {
    Dateiinfo info;
    if (!UntersuchenPfad(ziel, info)) {
        if (!FehltDatei(LetzterFehler())) {
            bestehend.Fehler = Fehlschlag(NichtAngelegt, LetzterFehler());
        }
        return;
    }
    if ((bestehend.Fehler = KeineNormale(info))) {
        return;
    }
    if (!MitGeduld([&] {
            bestehend.Datei = ZumSchreibenOeffnen(ziel);
            return bestehend.Datei.Offen();
        })) {
        const int fehler = LetzterFehler();
        if (KeinZugriff(fehler)) {
            bestehend.Fehler = {DateiStatus::Fehler, Schreibgeschuetzt()};
        } else if (Schreibschutz(fehler)) {
            bestehend.Fehler = {DateiStatus::Fehler, DatentraegerSchreibgeschuetzt()};
        } else if (!FehltDatei(fehler)) {
            bestehend.Fehler = Fehlschlag(NichtAngelegt, fehler);
        }
        return;
    }
    // Something else may have taken the file's place since the look above.
    if (!Untersuchen(bestehend.Datei.Griff(), bestehend.Info)) {
        bestehend.Fehler = Fehlschlag(NichtAngelegt, LetzterFehler());
    } else {
        bestehend.Fehler = KeineNormale(bestehend.Info);
    }
}

// Writes the whole content into the temporary file, with the old file's rights, flushed to disk
// and closed.
DateiErgebnis Vorbereiten(TemporaereDatei& temporaer, const std::string& inhalt,
                          const Dateiinfo* bisher) {
    Dateideskriptor& datei = temporaer.Datei();
    if (!AllesSchreiben(datei.Griff(), inhalt)) {
        return Fehlschlag(Schreibfehler, LetzterFehler());
    }
    if (!EigenschaftenUebernehmen(datei.Griff(), bisher)) {
        return Fehlschlag(NichtAngelegt, LetzterFehler());
    }
    if (!Flushen(datei.Griff())) {
        return Fehlschlag(DateiNichtAufDatentraeger, LetzterFehler());
    }
    if (datei.Schliessen() != 0) {
        return Fehlschlag(Schreibfehler, LetzterFehler());
    }
    return {};
}

using Vergleich = std::function<DateiErgebnis(const std::string& pfad)>;

bool Umbenennen(TemporaereDatei& temporaer, const std::string& ziel) {
    return MitGeduld([&] { return temporaer.Umbenennen(ziel); });
}

// Puts the prepared temporary file in the target's place. Where a window's state is to be kept,
// the files are swapped, so that the old one can be compared once more under the temporary name:
// a change that landed after the comparison before it is not lost but swapped back.
DateiErgebnis Einsetzen(TemporaereDatei& temporaer, const std::string& ziel, bool vergleichen,
                        const Vergleich& unveraendert) {
    const char* von = temporaer.Pfad().c_str();
    if (!vergleichen) {
        return Umbenennen(temporaer, ziel) ? DateiErgebnis{}
                                           : Fehlschlag(NichtErsetzt, LetzterFehler());
    }
    if (!MitGeduld([&] { return Aufrufe().Tauschen(von, ziel.c_str()) == 0; })) {
        const int fehler = LetzterFehler();
        // Gone since the comparison: a change too.
        if (FehltDatei(fehler)) {
            if (DateiErgebnis jetzt = unveraendert(ziel); !jetzt.Erledigt()) {
                return jetzt;
            }
        }
        if (!TauschenUnmoeglich(fehler)) {
            return Fehlschlag(NichtErsetzt, fehler);
        }
        // The file system cannot swap: the rename follows the comparison as closely as it can.
        return Umbenennen(temporaer, ziel) ? DateiErgebnis{}
                                           : Fehlschlag(NichtErsetzt, LetzterFehler());
    }
    DateiErgebnis alt = unveraendert(temporaer.Pfad());
    if (alt.Erledigt()) {
        return {};
    }
    if (Aufrufe().Tauschen(von, ziel.c_str()) != 0) {
        // The other program's file lies under the temporary name: it stays there.
        temporaer.Umbenannt();
        return Fehlschlag(NichtErsetzt, LetzterFehler());
    }
    // The other program's file must be back on the disk before this save's copy is removed.
    OrdnerAufDatentraeger(Ordner(ziel));
    return alt;
}

// Until the folders are flushed, a power cut may bring back the old file or none at all: the one
// that holds the file, and each that holds a folder this save created.
DateiErgebnis OrdnerSichern(const std::string& ordner, const std::vector<std::string>& angelegt) {
    std::vector<std::string> zuSichern{ordner};
    for (auto neu = angelegt.rbegin(); neu != angelegt.rend(); ++neu) {
        zuSichern.push_back(Ordner(*neu));
    }
    for (const std::string& einer : zuSichern) {
        if (const int fehler = OrdnerAufDatentraeger(einer); fehler != 0) {
            return {DateiStatus::NichtGesichert, Schrittgrund(OrdnerNichtAufDatentraeger, fehler)};
        }
    }
    return {};
}

} // namespace

DateiErgebnis DatenSpeichern(const std::string& iniPfad, const GespeicherteWerte& werte,
                             std::string_view heuteText, bool ordnerAnlegen,
                             const Dateistand* erwartet) {
    const std::string inhalt = Dateiinhalt(werte, heuteText);
    // The reader would refuse it, and the list with it.
    if (inhalt.size() > GroessteDatei) {
        return {DateiStatus::Fehler, ZuGrossZumSpeichern()};
    }
    std::string ziel = iniPfad;
    if (DateiErgebnis link = LinkZiel(ziel); !link.Erledigt()) {
        return link;
    }
    const std::string ordner = Ordner(ziel);
    const std::vector<std::string> angelegt =
        ordnerAnlegen ? OrdnerAnlegen(ordner) : std::vector<std::string>{};

    Bestehend bestehend;
    BestehendeOeffnen(ziel, bestehend);
    if (bestehend.Fehler) {
        return *bestehend.Fehler;
    }

    ResteEntfernen(ziel);
    TemporaereDatei temporaer(ziel);
    const bool anOrtUndStelle = !temporaer.Datei().Offen();
    if (anOrtUndStelle) {
        const int fehler = LetzterFehler();
        if (!bestehend.Datei.Offen() || !KeinZugriff(fehler)) {
            return Fehlschlag(NichtAngelegt, fehler);
        }
    } else {
        if (DateiErgebnis vorbereitet =
                Vorbereiten(temporaer, inhalt, bestehend.Datei.Offen() ? &bestehend.Info : nullptr);
            !vorbereitet.Erledigt()) {
            return vorbereitet;
        }
        // Windows replaces no file that is open, not even by this program.
        bestehend.Datei = Dateideskriptor();
    }

    // The one comparison with the file as the window last read or wrote it; checked last before
    // the replace, so a change made while this save ran is caught too.
    const Vergleich unveraendert = [erwartet](const std::string& pfad) {
        return DateistandPruefen(pfad, erwartet);
    };
    if (DateiErgebnis stand = unveraendert(ziel); !stand.Erledigt()) {
        return stand;
    }
    if (anOrtUndStelle) {
        return AnOrtUndStelleSchreiben(bestehend.Datei.Griff(), bestehend.Info.Groesse, inhalt);
    }
    const bool vergleichen = erwartet != nullptr && erwartet->Vorhanden;
    if (DateiErgebnis eingesetzt = Einsetzen(temporaer, ziel, vergleichen, unveraendert);
        !eingesetzt.Erledigt()) {
        return eingesetzt;
    }
    return OrdnerSichern(ordner, angelegt);
}

bool IstTemporaererName(std::string_view name, std::string_view zielName) {
    if (!name.starts_with(zielName) ||
        name.size() != zielName.size() + TemporaerZusatz.size() + ZufallsZeichen) {
        return false;
    }
    name.remove_prefix(zielName.size());
    if (!name.starts_with(TemporaerZusatz)) {
        return false;
    }
    name.remove_prefix(TemporaerZusatz.size());
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

} // namespace kapsolin
