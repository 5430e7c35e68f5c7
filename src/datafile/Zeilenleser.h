#pragma once

#include "GespeicherteWerte.h"
#include "Schluessel.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kapsolin {

// Turns the bytes of a data file, handed over in pieces of any size, into saved values. Keeps no
// more than the value of the current line, whatever the length of the lines, and looks at every
// byte once.
class Zeilenleser {
public:
    explicit Zeilenleser(GespeicherteWerte& werte) : m_werte(werte) {}

    // Takes the next bytes. Returns false once a Ctrl-Z has ended the data: further bytes would be
    // ignored, so the caller need not read them.
    bool Verarbeite(std::string_view block);

    // The file has ended: a last line without line end counts like any other. Not called after a
    // read error, so a line cut off by it sets nothing.
    void Abschliessen();

private:
    enum class Zustand : std::uint8_t { Schluessel, Wert, Ueberspringen, Ende };

    void SchluesselZeichen(char zeichen);
    void ZeilenEnde(char zeichen);

    GespeicherteWerte& m_werte;
    Zustand m_zustand = Zustand::Schluessel;
    // While the key is open: the keys, in sorted order, that begin with the line's first
    // m_schluesselPos bytes, as the range [m_von, m_bis).
    std::size_t m_schluesselPos = 0;
    std::size_t m_von = 0;
    std::size_t m_bis = AnzahlSchluessel;
    std::string* m_ziel = nullptr;
    std::string m_wert;
};

} // namespace kapsolin
