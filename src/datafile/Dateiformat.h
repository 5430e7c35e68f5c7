#pragma once

// The data file's bytes from the values and back, for the writer, the reader and the comparison
// with what a window last read or wrote.

#include "GespeicherteWerte.h"

#include <string>
#include <string_view>

namespace kapsolin {

// The byte that ends a file's data (Ctrl-Z): a reader takes nothing behind it.
inline constexpr char DatenEnde = '\x1A';

// The exact bytes DatenSpeichern writes. The date line carries `heuteText`, not
// werte.LetztesDatum.
std::string Dateiinhalt(const GespeicherteWerte& werte, std::string_view heuteText);

// The bytes a reader takes from a file's content: those before the first Ctrl-Z.
std::string_view Datenteil(std::string_view inhalt);

// Sets in `werte` what reading a file of this content sets, as DatenLaden does.
void InhaltLesen(std::string_view inhalt, GespeicherteWerte& werte);

// Lines that set every key, in the writer's order, to what reading `inhalt` gives: behind any
// other lines they decide alone what a reader gets.
std::string AlleSchluesselZeilen(std::string_view inhalt);

} // namespace kapsolin
