/*
 * Carries one command-line run from its arguments to its exit status. OptionenLesen yields the
 * options or a reason for refusal; Ausfuehren answers wrong calls, help and version before it
 * loads any data, then evaluates the rows for today and sends the result to a PDF, a notification
 * or a text report. Unless the PDF fails, the status of the check is returned whichever output was
 * chosen. AnwendungsbedarfFuer parses the arguments on its own, so the application object can be
 * picked without starting the run.
 */
#include "Aufruf.h"

#include "Dateiergebnis.h"
#include "Datendatei.h"
#include "Melder.h"
#include "PdfZiel.h"
#include "Pruefung.h"
#include "Systemaufrufe.h"
#include "VorratAnpassen.h"
#include "Vorratsliste.h"
#include "Vorratsseite.h"

#include <optional>
#include <string>
#include <string_view>

namespace kapsolin::pruefen {

namespace {

constexpr std::string_view Programm = "kapsolin-pruefen";
constexpr std::string_view Aufrufzeile =
    "Aufruf: kapsolin-pruefen [--benachrichtigen | --pdf DATEI] [--datei PFAD]\n";

// The light's limits are those of the stock update that gives the light.
std::string Hilfetext() {
    // The exit numbers stand in this text as plain digits, unlike the two limits, so a changed
    // status constant needs a change here too.
    return "\n"
           "Zeigt für jedes Medikament in Kapsolin.ini, was Kapsolin beim Start heute anzeigen\n"
           "würde: Vorrat, Reichweite in Tagen, das Datum, an dem der Vorrat aufgebraucht ist,\n"
           "und die Ampel (rot: " +
           std::to_string(RotBisTage) + " Tage oder weniger, gelb: bis " +
           std::to_string(GelbBisTage) +
           " Tage, grün: mehr).\n"
           "Die Datei wird nur gelesen, nie geschrieben.\n"
           "\n"
           "  --benachrichtigen  statt der Ausgabe eine Desktop-Benachrichtigung, wenn ein\n"
           "                     Vorrat rot oder gelb ist\n"
           "  --pdf DATEI        statt der Ausgabe die Vorratsliste als PDF in DATEI schreiben\n"
           "                     (A4, wie sie das Fenster druckt); - schreibt es in die\n"
           "                     Standardausgabe\n"
           "  --datei PFAD       diese Datei prüfen statt der von Kapsolin\n"
           "  --help             diese Hilfe\n"
           "  --version          die Version\n"
           "\n"
           "Rückgabewert: 0 alles grün oder keine Medikamente, 1 mindestens eines gelb,\n"
           "2 mindestens eines rot, 3 Datei nicht lesbar, 64 falscher Aufruf,\n"
           "73 PDF nicht geschrieben.\n";
}

// Datei and Pdf without a value mean the option was not given. A repeated option overwrites the
// earlier value.
struct Optionen {
    bool Hilfe = false;
    bool Version = false;
    bool Benachrichtigen = false;
    std::optional<std::string> Datei;
    std::optional<std::string> Pdf;
};

// The value of "--name WERT" or "--name=WERT", empty where it is missing; nothing for any other
// argument.
std::optional<std::string> Wert(const std::vector<std::string>& argumente, std::size_t& i,
                                std::string_view name) {
    const std::string& argument = argumente[i];
    if (argument == name) {
        // Moving the caller's `i` keeps its loop from reading the value as the next option.
        // Whatever follows is taken, even with a leading dash, which is what lets "--pdf -" work.
        return i + 1 < argumente.size() ? argumente[++i] : std::string();
    }
    // The character after the name must be "=", so "--dateien=x" is not mistaken for --datei and
    // ends as an unknown option.
    if (argument.starts_with(name) && argument.size() > name.size() &&
        argument[name.size()] == '=') {
        return argument.substr(name.size() + 1);
    }
    return std::nullopt;
}

// The options, or the reason why the call is wrong.
std::optional<Optionen> OptionenLesen(const std::vector<std::string>& argumente,
                                      std::string& fehlerGrund) {
    Optionen optionen;
    for (std::size_t i = 0; i < argumente.size(); ++i) {
        const std::string& argument = argumente[i];
        // Help and version set a flag and parsing goes on, so a wrong argument after --help still
        // makes the whole call wrong.
        if (argument == "--help" || argument == "-h") {
            optionen.Hilfe = true;
        } else if (argument == "--version") {
            optionen.Version = true;
        } else if (argument == "--benachrichtigen") {
            optionen.Benachrichtigen = true;
        } else if (std::optional<std::string> datei = Wert(argumente, i, "--datei")) {
            if (datei->empty()) {
                fehlerGrund = "--datei braucht einen Pfad";
                return std::nullopt;
            }
            optionen.Datei = std::move(datei);
        } else if (std::optional<std::string> pdf = Wert(argumente, i, "--pdf")) {
            if (pdf->empty()) {
                fehlerGrund = "--pdf braucht einen Dateinamen";
                return std::nullopt;
            }
            optionen.Pdf = std::move(pdf);
        } else if (argument.starts_with("-")) {
            fehlerGrund = "unbekannte Option „" + argument + "“";
            return std::nullopt;
        } else {
            fehlerGrund = "unerwartetes Argument „" + argument + "“";
            return std::nullopt;
        }
    }
    // Tested after the loop, so the order of the two options does not matter.
    if (optionen.Pdf && optionen.Benachrichtigen) {
        fehlerGrund = "--pdf und --benachrichtigen schließen einander aus";
        return std::nullopt;
    }
    return optionen;
}

// Standard output, for a pipe into a printer or a viewer: it is written into, never replaced.
bool InDieStandardausgabe(const std::string& pdf) {
    return pdf == "-" || pdf == "/dev/stdout";
}

// The caller rules out EigeneDatei::Keine beforehand; here it would fall into the default text.
std::string EigeneDateiText(EigeneDatei art) {
    switch (art) {
    case EigeneDatei::Datendatei:
        return "die Datendatei";
    case EigeneDatei::Sperre:
        return "die Sperrdatei der Datendatei";
    default:
        return "eine Zwischendatei beim Speichern der Datendatei";
    }
}

// The PDF in standard output; empty on success, otherwise the reason in German.
std::string Ausgeben(std::ostream& aus, const std::string& inhalt) {
    // Cleared first, so that an error number left by an earlier call is not reported as the reason
    // for this write.
    FehlerSetzen(0);
    aus.write(inhalt.data(), static_cast<std::streamsize>(inhalt.size()));
    // Without the flush, bytes could still sit in the stream's buffer and a failure would show
    // only after the success was reported.
    aus.flush();
    if (aus) {
        return {};
    }
    // The stream keeps no reason; the failed write left the system's error number.
    const int fehler = LetzterFehler();
    constexpr std::string_view nichtGanz = "Die Standardausgabe nahm das PDF nicht ganz an";
    return fehler != 0 ? Schrittgrund(nichtGanz, fehler) : std::string(nichtGanz);
}

} // namespace

Anwendungsbedarf AnwendungsbedarfFuer(const std::vector<std::string>& argumente) {
    std::string fehlerGrund;
    const std::optional<Optionen> optionen = OptionenLesen(argumente, fehlerGrund);
    // Tested before the PDF, in step with Ausfuehren: "--help --pdf x.pdf" only prints the help
    // and needs no page.
    if (!optionen || optionen->Hilfe || optionen->Version) {
        return Anwendungsbedarf::Kern;
    }
    if (optionen->Pdf) {
        return Anwendungsbedarf::Seite;
    }
    return optionen->Benachrichtigen ? Anwendungsbedarf::Benachrichtigung : Anwendungsbedarf::Kern;
}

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
        aus << Aufrufzeile << Hilfetext();
        return StatusGruen;
    }
    if (optionen->Version) {
        aus << Programm << " " << KAPSOLIN_VERSION << "\n";
        return StatusGruen;
    }

    const std::string pfad = optionen->Datei.value_or(standardPfad);
    const bool ausgabe = optionen->Pdf && InDieStandardausgabe(*optionen->Pdf);
    if (optionen->Pdf && !ausgabe) {
        // The target is compared with the file this run reads, so with --datei it is that file's
        // data, lock and intermediate files that are refused. The test comes before loading and
        // writing; standard output skips it.
        if (const EigeneDatei art = EigeneDateiFuer(*optionen->Pdf, pfad);
            art != EigeneDatei::Keine) {
            fehler << Programm << ": --pdf nennt " << EigeneDateiText(art)
                   << ", sie wird nie geschrieben (" << *optionen->Pdf << ")\n";
            return StatusFalscherAufruf;
        }
    }
    GespeicherteWerte werte;
    const DateiErgebnis geladen = DatenLaden(pfad, werte);
    // A missing file is kept apart from other read failures because it alone stays silent with
    // --benachrichtigen; the status is the same for both.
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

    // The clock is read once, so the check and the printed list share one date even if midnight
    // passes in between.
    const Datumswert heute = uhr();
    const Pruefergebnis ergebnis = Pruefen(werte, heute);
    if (optionen->Pdf) {
        // The page shows what the window would show at start today: nothing is edited.
        const Vorratsliste liste = VorratslisteFuer(werte, ergebnis.TageVergangen, heute);
        std::string grund;
        if (ausgabe) {
            // The PDF is complete in memory before the first byte goes out, so a failure while
            // building it leaves the output untouched. Both ways report through `grund`, where
            // empty means success.
            if (const std::optional<std::string> inhalt = VorratslisteAlsPdfInhalt(liste, grund)) {
                grund = Ausgeben(aus, *inhalt);
            }
        } else {
            grund = VorratslisteAlsPdf(liste, *optionen->Pdf, pfad);
        }
        if (!grund.empty()) {
            fehler << Programm << ": Die Vorratsliste konnte nicht geschrieben werden: " << grund
                   << " (" << *optionen->Pdf << ")\n";
            return StatusNichtGeschrieben;
        }
    } else if (optionen->Benachrichtigen) {
        if (const auto nachricht = BenachrichtigungFuer(ergebnis)) {
            BenachrichtigungSenden(*nachricht);
        }
    } else {
        aus << Bericht(ergebnis);
        // The path is named only if --datei leads to a different data file than the standard one.
        if (optionen->Datei &&
            EigeneDateiFuer(*optionen->Datei, standardPfad) != EigeneDatei::Datendatei) {
            aus << "Datei: " << pfad << "\n";
        }
    }
    return ergebnis.Status;
}

} // namespace kapsolin::pruefen
