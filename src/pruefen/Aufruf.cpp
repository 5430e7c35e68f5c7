#include "Aufruf.h"

#include "Datendatei.h"
#include "Melder.h"
#include "Pruefung.h"

#include <optional>
#include <string_view>

namespace kapsolin::pruefen {

namespace {

constexpr std::string_view Programm = "kapsolin-pruefen";
constexpr std::string_view Aufrufzeile =
    "Aufruf: kapsolin-pruefen [--benachrichtigen] [--datei PFAD]\n";

constexpr std::string_view Hilfetext =
    "\n"
    "Zeigt für jedes Medikament in Kapsolin.ini, was Kapsolin beim Start heute anzeigen\n"
    "würde: Vorrat, Reichweite in Tagen, das Datum, an dem der Vorrat aufgebraucht ist,\n"
    "und die Ampel (rot: 7 Tage oder weniger, gelb: bis 30 Tage, grün: mehr).\n"
    "Die Datei wird nur gelesen, nie geschrieben.\n"
    "\n"
    "  --benachrichtigen  statt der Ausgabe eine Desktop-Benachrichtigung, wenn ein\n"
    "                     Vorrat rot oder gelb ist\n"
    "  --datei PFAD       diese Datei prüfen statt der von Kapsolin\n"
    "  --help             diese Hilfe\n"
    "  --version          die Version\n"
    "\n"
    "Rückgabewert: 0 alles grün oder keine Medikamente, 1 mindestens eines gelb,\n"
    "2 mindestens eines rot, 3 Datei nicht lesbar, 64 falscher Aufruf.\n";

struct Optionen {
    bool Hilfe = false;
    bool Version = false;
    bool Benachrichtigen = false;
    std::optional<std::string> Datei;
};

// The options, or the reason why the call is wrong.
std::optional<Optionen> OptionenLesen(const std::vector<std::string>& argumente,
                                      std::string& fehlerGrund) {
    Optionen optionen;
    constexpr std::string_view DateiGleich = "--datei=";
    for (std::size_t i = 0; i < argumente.size(); ++i) {
        const std::string& argument = argumente[i];
        if (argument == "--help" || argument == "-h") {
            optionen.Hilfe = true;
        } else if (argument == "--version") {
            optionen.Version = true;
        } else if (argument == "--benachrichtigen") {
            optionen.Benachrichtigen = true;
        } else if (argument == "--datei") {
            if (i + 1 == argumente.size()) {
                fehlerGrund = "--datei braucht einen Pfad";
                return std::nullopt;
            }
            optionen.Datei = argumente[++i];
        } else if (argument.starts_with(DateiGleich)) {
            optionen.Datei = argument.substr(DateiGleich.size());
        } else if (argument.starts_with("-")) {
            fehlerGrund = "unbekannte Option „" + argument + "“";
            return std::nullopt;
        } else {
            fehlerGrund = "unerwartetes Argument „" + argument + "“";
            return std::nullopt;
        }
    }
    if (optionen.Datei && optionen.Datei->empty()) {
        fehlerGrund = "--datei braucht einen Pfad";
        return std::nullopt;
    }
    return optionen;
}

} // namespace

int Ausfuehren(const std::vector<std::string>& argumente, const Uhr& uhr,
               const std::string& standardPfad, std::ostream& aus, std::ostream& fehler) {
    std::string fehlerGrund;
    const std::optional<Optionen> optionen = OptionenLesen(argumente, fehlerGrund);
    if (!optionen) {
        fehler << Programm << ": " << fehlerGrund << "\n"
               << Aufrufzeile << "Mehr dazu: kapsolin-pruefen --help\n";
        return StatusFalscherAufruf;
    }
    if (optionen->Hilfe) {
        aus << Aufrufzeile << Hilfetext;
        return StatusGruen;
    }
    if (optionen->Version) {
        aus << Programm << " " << KAPSOLIN_VERSION << "\n";
        return StatusGruen;
    }

    const std::string pfad = optionen->Datei.value_or(standardPfad);
    GespeicherteWerte werte;
    const DateiErgebnis geladen = DatenLaden(pfad, werte);
    if (geladen.Status == DateiStatus::NichtVorhanden) {
        // At login a missing file only means Kapsolin has not been used yet.
        if (!optionen->Benachrichtigen) {
            fehler << Programm << ": Kapsolin.ini nicht gefunden (" << pfad << ")\n";
        }
        return StatusUnlesbar;
    }
    if (!geladen.Erledigt()) {
        fehler << Programm << ": Kapsolin.ini konnte nicht gelesen werden: " << geladen.Grund
               << " (" << pfad << ")\n";
        return StatusUnlesbar;
    }

    const Pruefergebnis ergebnis = Pruefen(werte, uhr());
    if (optionen->Benachrichtigen) {
        if (const auto nachricht = BenachrichtigungFuer(ergebnis)) {
            BenachrichtigungSenden(*nachricht);
        }
    } else {
        aus << Bericht(ergebnis);
    }
    return ergebnis.Status;
}

} // namespace kapsolin::pruefen
