#include "PdfZiel.h"

#include "Dateiergebnis.h"
#include "Dateisperre.h"
#include "Dateisystem.h"
#include "Systemaufrufe.h"
#include "TemporaereDatei.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace kapsolin {

namespace {

namespace fs = std::filesystem;

constexpr int MaxVerknuepfungen = 40;

fs::path AlsPfad(const std::string& utf8) {
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string AlsText(const fs::path& pfad) {
    const std::u8string text = pfad.u8string();
    return {text.begin(), text.end()};
}

// The file the path leads to: every link followed, dangling ones too, since a write through a
// dangling link makes its target; "." and ".." gone. With `fremd`, a link the data file's rule
// does not follow (another user's, in a shared folder) is not followed either, and `fremd` says
// so.
fs::path Aufgeloest(const std::string& utf8, bool* fremd = nullptr) {
    std::error_code fehler;
    fs::path pfad = fs::absolute(AlsPfad(utf8), fehler);
    if (fehler) {
        pfad = AlsPfad(utf8);
    }
    for (int stufe = 0; stufe < MaxVerknuepfungen; ++stufe) {
        const fs::path ordner = fs::weakly_canonical(pfad.parent_path(), fehler);
        if (!fehler) {
            pfad = ordner / pfad.filename();
        }
        if (!fs::is_symlink(fs::symlink_status(pfad, fehler))) {
            break;
        }
        if (fremd != nullptr && !DarfLinkFolgen(AlsText(pfad))) {
            *fremd = true;
            return pfad;
        }
        const fs::path ziel = fs::read_symlink(pfad, fehler);
        if (fehler) {
            break;
        }
        pfad = ziel.is_absolute() ? ziel : pfad.parent_path() / ziel;
    }
    const fs::path kanonisch = fs::weakly_canonical(pfad, fehler);
    return fehler ? pfad.lexically_normal() : kanonisch;
}

// Names compare as the file system does: Windows ignores the case of letters.
std::string Vergleichbar(std::string text) {
#ifdef _WIN32
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char zeichen) { return static_cast<char>(std::tolower(zeichen)); });
#endif
    return text;
}

bool Gleich(const fs::path& a, const fs::path& b) {
    std::error_code fehler;
    return fs::equivalent(a, b, fehler) || Vergleichbar(AlsText(a)) == Vergleichbar(AlsText(b));
}

constexpr std::string_view IstOrdner = "Das Ziel ist ein Ordner.";
constexpr std::string_view FremdeVerknuepfung =
    "Das Ziel ist eine Verknüpfung eines anderen Benutzers in einem gemeinsamen Ordner; ihr wird "
    "nicht gefolgt.";
constexpr std::string_view KeineGewoehnlicheDatei =
    "Das Ziel ist keine gewöhnliche Datei, sondern ein Gerät, eine Pipe oder Ähnliches; es wird "
    "nicht ersetzt.";

std::string ArtGrund(Dateiart art) {
    switch (art) {
    case Dateiart::Regulaer:
        return {};
    case Dateiart::Ordner:
        return std::string(IstOrdner);
    case Dateiart::Andere:
        break;
    }
    return std::string(KeineGewoehnlicheDatei);
}

} // namespace

EigeneDatei EigeneDateiFuer(const std::string& pfad, const std::string& datendatei) {
    const fs::path ziel = Aufgeloest(pfad);
    const fs::path daten = Aufgeloest(datendatei);
    if (Gleich(ziel, daten)) {
        return EigeneDatei::Datendatei;
    }
    // The lock lies where the lock's own rule puts it: beside the file a link leads to.
    if (Gleich(ziel, Aufgeloest(SperrPfad(datendatei)))) {
        return EigeneDatei::Sperre;
    }
    // A temporary file lives only while a save runs: its name is enough.
    if (Gleich(ziel.parent_path(), daten.parent_path()) &&
        IstTemporaererName(Vergleichbar(AlsText(ziel.filename())),
                           Vergleichbar(AlsText(daten.filename())))) {
        return EigeneDatei::Zwischendatei;
    }
    return EigeneDatei::Keine;
}

std::string PdfZielGrund(const std::string& pfad, const std::string& datendatei) {
    switch (EigeneDateiFuer(pfad, datendatei)) {
    case EigeneDatei::Datendatei:
        return "Das ist die Datendatei Kapsolin.ini; sie wird nicht überschrieben.";
    case EigeneDatei::Sperre:
        return "Das ist die Sperrdatei von Kapsolin.ini; sie wird nicht überschrieben.";
    case EigeneDatei::Zwischendatei:
        return "Das ist eine Zwischendatei beim Speichern von Kapsolin.ini; sie wird nicht "
               "überschrieben.";
    case EigeneDatei::Keine:
        break;
    }
    bool fremd = false;
    const fs::path ziel = Aufgeloest(pfad, &fremd);
    if (fremd) {
        return std::string(FremdeVerknuepfung);
    }
    Dateiinfo info;
    if (!UntersuchenPfad(AlsText(ziel), info)) {
        const int fehler = LetzterFehler();
        return FehltDatei(fehler) ? std::string()
                                  : Schrittgrund("Das Ziel ist nicht erreichbar", fehler);
    }
    return ArtGrund(info.Art);
}

std::string DateiErsetzen(const std::string& pfad, std::string_view inhalt) {
    bool fremd = false;
    const std::string ziel = AlsText(Aufgeloest(pfad, &fremd));
    if (fremd) {
        return std::string(FremdeVerknuepfung);
    }
    Dateiinfo bisher;
    const bool vorhanden = UntersuchenPfad(ziel, bisher);
    if (!vorhanden && !FehltDatei(LetzterFehler())) {
        return Schrittgrund("Die Datei kann nicht angelegt werden", LetzterFehler());
    }
    if (vorhanden && bisher.Art != Dateiart::Regulaer) {
        return ArtGrund(bisher.Art);
    }

    TemporaereDatei zwischen(ziel, Neurechte::WieJedeNeueDatei);
    Dateideskriptor& datei = zwischen.Datei();
    if (!datei.Offen()) {
        return Schrittgrund("Die Datei kann nicht angelegt werden", LetzterFehler());
    }
    // A failure's reason is taken before the temporary file goes with `zwischen`.
    if (vorhanden && !EigenschaftenUebernehmen(datei.Griff(), &bisher)) {
        return Schrittgrund("Die Rechte der bisherigen Datei lassen sich nicht übernehmen",
                            LetzterFehler());
    }
    if (!AllesSchreiben(datei.Griff(), inhalt)) {
        return Schrittgrund("Die Datei kann nicht geschrieben werden", LetzterFehler());
    }
    if (!Flushen(datei.Griff())) {
        return Schrittgrund("Die Datei kann nicht auf den Datenträger geschrieben werden",
                            LetzterFehler());
    }
    if (datei.Schliessen() != 0) {
        return Schrittgrund("Die Datei kann nicht geschrieben werden", LetzterFehler());
    }
    if (!zwischen.Umbenennen(ziel)) {
        return Schrittgrund("Die Datei kann nicht ersetzt werden", LetzterFehler());
    }
    // The PDF is in place; a folder entry that is not yet on disk costs at most this new copy.
    OrdnerAufDatentraeger(AlsText(AlsPfad(ziel).parent_path()));
    return {};
}

} // namespace kapsolin
