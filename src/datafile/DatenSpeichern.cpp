#include "AnOrtUndStelleSchreiben.h"
#include "BlockweiseLesen.h"
#include "Dateisystem.h"
#include "Datendatei.h"
#include "Speicherschritte.h"
#include "Systemaufrufe.h"
#include "TemporaereDatei.h"

#include <chrono>
#include <functional>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace kapsolin {

namespace {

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

// A file the user set read-only stays as it is, also where the system would let this process
// write it (root may write any file).
std::optional<DateiErgebnis> SchreibschutzFehler(const Dateiinfo& info) {
    if (NurLesbar(info)) {
        return DateiErgebnis{DateiStatus::Fehler, Schreibgeschuetzt()};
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
    if ((bestehend.Fehler = KeineNormale(info)) || (bestehend.Fehler = SchreibschutzFehler(info))) {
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
    } else if (!(bestehend.Fehler = KeineNormale(bestehend.Info))) {
        bestehend.Fehler = SchreibschutzFehler(bestehend.Info);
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
    return InhaltSpeichern(iniPfad, Dateiinhalt(werte, heuteText), ordnerAnlegen, erwartet);
}

DateiErgebnis InhaltSpeichern(const std::string& iniPfad, const std::string& inhalt,
                              bool ordnerAnlegen, const Dateistand* erwartet) {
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

    // The comparison with the file as the window last read or wrote it; checked last before the
    // replace, so a change made while this save ran is caught too. By its path: another program
    // may have replaced the file. Written in place, the file is compared once more through the
    // handle that writes it.
    const Vergleich unveraendert = [erwartet](const std::string& pfad) {
        return DateistandPruefen(pfad, erwartet);
    };
    if (DateiErgebnis stand = unveraendert(ziel); !stand.Erledigt()) {
        return stand;
    }
    if (anOrtUndStelle) {
        return AnOrtUndStelleSchreiben(bestehend.Datei.Griff(), inhalt, erwartet);
    }
    const bool vergleichen = erwartet != nullptr && erwartet->Vorhanden;
    if (DateiErgebnis eingesetzt = Einsetzen(temporaer, ziel, vergleichen, unveraendert);
        !eingesetzt.Erledigt()) {
        return eingesetzt;
    }
    return OrdnerSichern(ordner, angelegt);
}

} // namespace kapsolin
