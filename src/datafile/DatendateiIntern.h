#pragma once

// Pieces of the data-file reader that the tests and the benchmark drive directly.

#include "Datendatei.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace kapsolin::intern {

// The reader takes the file in blocks of this size, so its memory does not grow with the file
// (only the value of a line that matched a key is kept whole).
inline constexpr std::size_t LeseBlockGroesse = 64 * 1024;

// "LetztesDatum=" and three keys per row; one bit each in a candidate set.
inline constexpr int AnzahlSchluessel = 1 + 3 * AnzahlZeilen;
inline constexpr std::uint32_t AlleSchluessel = (std::uint32_t{1} << AnzahlSchluessel) - 1;

// Reads the file at the UTF-8 path `pfad` in blocks of LeseBlockGroesse and hands each block to
// `verarbeite` until it returns false or the file ends. DatenLaden and the benchmark's baseline
// share it, so both do the same reads.
LadeErgebnis BlockweiseLesen(const std::string& pfad,
                             const std::function<bool(std::string_view)>& verarbeite);

// Turns the bytes of a data file, handed over in pieces of any size, into saved values. Keeps no
// more than the value of the current line, whatever the length of the lines.
class Zeilenleser {
public:
    explicit Zeilenleser(GespeicherteWerte& werte) : werte_(werte) {}

    // Takes the next bytes. Returns false once a Ctrl-Z has ended the data: further bytes would be
    // ignored, so the caller need not read them.
    bool Verarbeite(std::string_view block);

    // The file has ended: a last line without line end counts like any other. Not called after a
    // read error, so a line cut off by it sets nothing.
    void Abschliessen();

private:
    enum class Zustand : std::uint8_t { Schluessel, Wert, Ueberspringen, Ende };

    void ZeilenEnde(char zeichen);

    GespeicherteWerte& werte_;
    Zustand zustand_ = Zustand::Schluessel;
    std::uint32_t kandidaten_ = AlleSchluessel; // keys still matching the line's first bytes
    std::size_t schluesselPos_ = 0;
    std::string* ziel_ = nullptr;
    std::string wert_;
};

} // namespace kapsolin::intern
