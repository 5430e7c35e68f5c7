#include "BlockweiseLesen.h"
#include "Dateisystem.h"
#include "Datendatei.h"
#include "Schluessel.h"
#include "Systemaufrufe.h"
#include "Zeilenleser.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

namespace kapsolin {

namespace {

constexpr char StrgZ = '\x1A';

// The steps a failure names in front of its reason.
constexpr const char* NichtAngelegt = "Die Datei kann nicht angelegt werden";
constexpr const char* Schreibfehler = "Schreibfehler";
constexpr const char* DateiNichtAufDatentraeger =
    "Die Datei kann nicht auf den Datenträger geschrieben werden";
constexpr const char* NichtErsetzt = "Die Datei kann nicht ersetzt werden";
constexpr const char* OrdnerNichtAufDatentraeger =
    "Der Ordner kann nicht auf den Datenträger geschrieben werden";

// A temporary file is named after its target, this and six random characters: no user names a
// file so, and a user who finds one left by a power cut can tell what it is.
constexpr std::string_view TemporaerZusatz = ".wird-gespeichert-";
constexpr std::size_t ZufallsZeichen = 6;

DateiErgebnis Fehlschlag(const char* schritt, int fehlernummer) {
    return {DateiStatus::Fehler, std::string(schritt) + ": " + Fehlergrund(fehlernummer)};
}

std::string Ordner(const std::string& pfad) {
    const std::string ordner = OrdnerAus(pfad);
    return ordner.empty() ? "./" : ordner;
}

std::string Dateiname(const std::string& pfad) {
    return pfad.substr(OrdnerAus(pfad).size());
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

// A new file beside `ziel`, readable for its owner only; its name in `name`.
Dateideskriptor TemporaereDateiNeben(const std::string& ziel, std::string& name) {
    name = ziel;
    name += TemporaerZusatz;
    return TemporaereDateiAnlegen(name, ZufallsZeichen);
}

// Writes every byte, going on after a short count; a full disk often shows only on the write
// after one that was cut short.
bool AllesSchreiben(Dateigriff datei, std::string_view inhalt) {
    for (std::size_t geschrieben = 0; geschrieben < inhalt.size();) {
        const ssize_t anzahl =
            Aufrufe().Schreiben(datei, inhalt.data() + geschrieben, inhalt.size() - geschrieben);
        if (anzahl < 0 && Unterbrochen(LetzterFehler())) {
            continue;
        }
        if (anzahl <= 0) {
            if (anzahl == 0) {
                FehlerSetzen(KeinPlatz());
            }
            return false;
        }
        geschrieben += static_cast<std::size_t>(anzahl);
    }
    return true;
}

bool SchreibenAb(Dateigriff datei, std::uint64_t stelle, std::string_view inhalt) {
    return Positionieren(datei, stelle) && AllesSchreiben(datei, inhalt);
}

// Where the reader stops in the file: its first Ctrl-Z, or its end.
std::optional<std::uint64_t> Datenende(Dateigriff datei, std::uint64_t groesse) {
    if (!Positionieren(datei, 0)) {
        return std::nullopt;
    }
    std::string puffer(LeseBlockGroesse, '\0');
    for (std::uint64_t stelle = 0; stelle < groesse;) {
        const ssize_t gelesen = Aufrufe().Lesen(datei, puffer.data(), puffer.size());
        if (gelesen < 0 && Unterbrochen(LetzterFehler())) {
            continue;
        }
        if (gelesen < 0) {
            return std::nullopt;
        }
        if (gelesen == 0) {
            break;
        }
        const auto block = std::string_view(puffer).substr(0, static_cast<std::size_t>(gelesen));
        if (const std::size_t strgZ = block.find(StrgZ); strgZ != std::string_view::npos) {
            return stelle + strgZ;
        }
        stelle += static_cast<std::uint64_t>(gelesen);
    }
    return groesse;
}

// The lines that set every one of the 31 keys to what reading `inhalt` gives. After them, the
// lines before do not matter.
std::string AlleSchluesselZeilen(std::string_view inhalt) {
    GespeicherteWerte werte;
    Zeilenleser leser(werte);
    if (leser.Verarbeite(inhalt)) {
        leser.Abschliessen();
    }
    std::string zeilen;
    for (int schluessel = 0; schluessel < AnzahlSchluessel; ++schluessel) {
        zeilen += Schluesselliste()[static_cast<std::size_t>(schluessel)];
        zeilen += WertZu(werte, schluessel);
        zeilen += "\r\n";
    }
    return zeilen;
}

// The content written over the file itself: only where no temporary file can be made beside it.
// A kill at any moment leaves a file that reads as the old or the new list; the reader stops at
// a Ctrl-Z and lets later lines override earlier ones, and the write below leans on both:
//   1. behind where the reader stops (at `ende`), a Ctrl-Z, then lines that set every key to its
//      new value, then a Ctrl-Z: still the old list;
//   2. that first Ctrl-Z becomes a line end, one byte: now the new list, whatever lies in front;
//   3. the new content written over the front, the file cut to it: the new list alone.
DateiErgebnis AnOrtUndStelleSchreiben(Dateigriff datei, std::uint64_t groesse,
                                      const std::string& inhalt) {
    const std::optional<std::uint64_t> ende = Datenende(datei, groesse);
    if (!ende) {
        return Fehlschlag(Schreibfehler, LetzterFehler());
    }
    const std::uint64_t neuGroesse = inhalt.size();
    // The override lines must lie behind the new content, which step 3 writes.
    const std::uint64_t zeilenAnfang = std::max(*ende + 2, neuGroesse + 1);
    std::string nachspann(1, StrgZ);
    nachspann.append(static_cast<std::size_t>(zeilenAnfang - *ende - 2), ' ');
    nachspann += '\n';
    nachspann += AlleSchluesselZeilen(inhalt);
    nachspann += StrgZ;

    if (!SchreibenAb(datei, *ende, nachspann) || Aufrufe().AufDatentraeger(datei) != 0) {
        const int fehler = LetzterFehler();
        // Back to the old length; what lay behind a Ctrl-Z of the old file is never read.
        Kuerzen(datei, groesse);
        return Fehlschlag(Schreibfehler, fehler);
    }
    if (!SchreibenAb(datei, *ende, "\n") || Aufrufe().AufDatentraeger(datei) != 0) {
        return Fehlschlag(Schreibfehler, LetzterFehler());
    }
    if (!SchreibenAb(datei, 0, inhalt) || !Kuerzen(datei, neuGroesse)) {
        return Fehlschlag(Schreibfehler, LetzterFehler());
    }
    if (Aufrufe().AufDatentraeger(datei) != 0) {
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
        return DateiErgebnis{DateiStatus::Fehler,
                             std::string(NichtAngelegt) + ": " + IstEinOrdner()};
    }
    if (info.Art != Dateiart::Regulaer) {
        return DateiErgebnis{DateiStatus::Fehler,
                             std::string(NichtAngelegt) + ": " + KeineNormaleDatei()};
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

// Writes, flushes and renames a temporary file over `ziel`. On failure nothing is left of it.
DateiErgebnis Ersetzen(Dateideskriptor& datei, const std::string& temporaer,
                       const std::string& ziel, const std::string& inhalt, const Dateiinfo* bisher,
                       const Dateistand* erwartet) {
    const char* schritt = nullptr;
    if (!AllesSchreiben(datei.Griff(), inhalt)) {
        schritt = Schreibfehler;
    } else if (!EigenschaftenUebernehmen(datei.Griff(), bisher)) {
        schritt = NichtAngelegt;
    } else if (Aufrufe().AufDatentraeger(datei.Griff()) != 0) {
        schritt = DateiNichtAufDatentraeger;
    }
    int fehler = LetzterFehler();
    if (datei.Schliessen() != 0 && schritt == nullptr) {
        schritt = Schreibfehler;
        fehler = LetzterFehler();
    }
    // Checked last before the replace, so a change made while this save ran is caught too.
    if (schritt == nullptr) {
        if (DateiErgebnis unveraendert = DateistandPruefen(ziel, erwartet);
            !unveraendert.Erledigt()) {
            DateiEntfernen(temporaer);
            return unveraendert;
        }
    }
    if (schritt == nullptr &&
        !MitGeduld([&] { return Aufrufe().Umbenennen(temporaer.c_str(), ziel.c_str()) == 0; })) {
        schritt = NichtErsetzt;
        fehler = LetzterFehler();
    }
    if (schritt != nullptr) {
        DateiEntfernen(temporaer);
        return Fehlschlag(schritt, fehler);
    }
    return {};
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
            return {DateiStatus::NichtGesichert,
                    std::string(OrdnerNichtAufDatentraeger) + ": " + Fehlergrund(fehler)};
        }
    }
    return {};
}

} // namespace

std::string Dateiinhalt(const GespeicherteWerte& werte, std::string_view heuteText) {
    std::string inhalt;
    const auto zeileAnhaengen = [&inhalt](int schluessel, std::string_view wert) {
        inhalt += Schluesselliste()[static_cast<std::size_t>(schluessel)];
        inhalt += wert;
        inhalt += "\r\n";
    };
    zeileAnhaengen(0, heuteText);
    for (int zeile = 0; zeile < AnzahlZeilen; ++zeile) {
        const GespeicherteZeile& werteZeile = werte.Zeilen[static_cast<std::size_t>(zeile)];
        // A row without a name is an unused row: its dose and stock are not kept.
        if (werteZeile.Medikament.empty()) {
            continue;
        }
        zeileAnhaengen(SchluesselIndex(zeile, Feld::Medikament), werteZeile.Medikament);
        zeileAnhaengen(SchluesselIndex(zeile, Feld::Einnahme), werteZeile.Einnahme);
        zeileAnhaengen(SchluesselIndex(zeile, Feld::Vorrat), werteZeile.Vorrat);
    }
    return inhalt;
}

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
    std::string temporaer;
    Dateideskriptor datei = TemporaereDateiNeben(ziel, temporaer);
    if (!datei.Offen()) {
        const int fehler = LetzterFehler();
        if (bestehend.Datei.Offen() && KeinZugriff(fehler)) {
            if (DateiErgebnis unveraendert = DateistandPruefen(ziel, erwartet);
                !unveraendert.Erledigt()) {
                return unveraendert;
            }
            return AnOrtUndStelleSchreiben(bestehend.Datei.Griff(), bestehend.Info.Groesse, inhalt);
        }
        return Fehlschlag(NichtAngelegt, fehler);
    }
    // Windows replaces no file that is open, not even by this program.
    const bool vorhanden = bestehend.Datei.Offen();
    bestehend.Datei = Dateideskriptor();
    if (DateiErgebnis ersetzt = Ersetzen(datei, temporaer, ziel, inhalt,
                                         vorhanden ? &bestehend.Info : nullptr, erwartet);
        !ersetzt.Erledigt()) {
        return ersetzt;
    }
    return OrdnerSichern(ordner, angelegt);
}

} // namespace kapsolin
