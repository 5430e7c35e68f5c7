#pragma once

// What the data file's two saves, replacing the file and writing it in place, say when a step
// fails.

#include "Dateiergebnis.h"

namespace kapsolin {

// The steps a failed save names in front of its reason.
inline constexpr const char* NichtAngelegt = "Die Datei kann nicht angelegt werden";
inline constexpr const char* Schreibfehler = "Schreibfehler";
inline constexpr const char* DateiNichtAufDatentraeger =
    "Die Datei kann nicht auf den Datenträger geschrieben werden";
inline constexpr const char* NichtErsetzt = "Die Datei kann nicht ersetzt werden";
inline constexpr const char* OrdnerNichtAufDatentraeger =
    "Der Ordner kann nicht auf den Datenträger geschrieben werden";

inline DateiErgebnis Fehlschlag(const char* schritt, int fehlernummer) {
    return {DateiStatus::Fehler, Schrittgrund(schritt, fehlernummer)};
}

} // namespace kapsolin
