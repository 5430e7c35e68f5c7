/*
 * Cuts and joins paths as plain text, counting everything up to the last separator as the folder,
 * and lets one build switch pick the standard folder.
 */
#include "Datenpfad.h"

namespace kapsolin {

namespace {

// Length of the folder part of a path, its last separator included.
std::size_t OrdnerLaenge(std::string_view pfad) {
    // With '/' as separator, "a/b.ini" gives 2 and "b.ini" gives 0.
    const std::size_t trenner = pfad.find_last_of(PfadTrenner());
    return trenner == std::string_view::npos ? 0 : trenner + 1;
}

} // namespace

std::string IniPfadImOrdner(std::string_view ordner) {
    std::string pfad(ordner);
    // An empty folder gets no separator, since "/Kapsolin.ini" would name the root folder.
    if (!pfad.empty() && OrdnerLaenge(pfad) != pfad.size()) {
        pfad += '/';
    }
    pfad += IniName;
    return pfad;
}

std::string OrdnerAus(std::string_view programmPfad) {
    return std::string(programmPfad.substr(0, OrdnerLaenge(programmPfad)));
}

std::string Ordner(std::string_view pfad) {
    const std::string ordner = OrdnerAus(pfad);
    return ordner.empty() ? "./" : ordner;
}

bool DatenordnerAnlegen() {
#ifdef KAPSOLIN_DATEN_IM_KONFIGURATIONSORDNER
    return true;
#else
    return false;
#endif
}

std::string StandardDatenordner() {
    return DatenordnerAnlegen() ? KonfigurationsDatenordner() : ProgrammDatenordner();
}

} // namespace kapsolin
