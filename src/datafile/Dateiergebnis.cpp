/*
 * Builds the German texts that say why a read or save failed; the fixed ones name the file through
 * IniName, and Schrittgrund puts the failed step in front of a reason.
 */
#include "Dateiergebnis.h"

#include "Datenpfad.h"

namespace kapsolin {

std::string Schrittgrund(std::string_view schritt, std::string_view grund) {
    std::string text(schritt);
    text += ": ";
    text += grund;
    return text;
}

std::string Schrittgrund(std::string_view schritt, int fehlernummer) {
    return Schrittgrund(schritt, Fehlergrund(fehlernummer));
}

std::string IstEinOrdner() {
    return std::string(IniName) + " ist ein Ordner";
}

std::string KeineNormaleDatei() {
    return std::string(IniName) + " ist keine normale Datei";
}

std::string ZuGrossZumLesen() {
    return std::string(IniName) + " ist zu groß für eine Kapsolin-Datei";
}

// AnOrtUndStelleSchreiben returns this both for a save that would grow past GroessteDatei and for
// a file that is already larger.
std::string ZuGrossZumSpeichern() {
    return std::string(IniName) + " wäre zu groß für eine Kapsolin-Datei";
}

std::string Schreibgeschuetzt() {
    return std::string(IniName) + " ist schreibgeschützt";
}

std::string DatentraegerSchreibgeschuetzt() {
    return "Der Datenträger oder Ordner von " + std::string(IniName) + " ist schreibgeschützt";
}

std::string FremderLink() {
    return std::string(IniName) +
           " ist eine Verknüpfung eines anderen Benutzers in einem gemeinsamen Ordner";
}

} // namespace kapsolin
