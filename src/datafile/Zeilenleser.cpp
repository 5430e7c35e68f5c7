#include "Zeilenleser.h"

#include "Dateiformat.h"
#include "Schluessel.h"

#include <algorithm>
#include <vector>

namespace kapsolin {

namespace {

constexpr bool IstZeilenende(char zeichen) {
    return zeichen == '\n' || zeichen == '\r' || zeichen == DatenEnde;
}

struct SortierterSchluessel {
    std::string_view Text;
    int Index;
};

// Sorted, the keys that share a line's first bytes lie side by side, so each further byte only
// narrows a range.
const std::vector<SortierterSchluessel>& SortierteSchluessel() {
    static const std::vector<SortierterSchluessel> sortiert = [] {
        std::vector<SortierterSchluessel> liste;
        for (int i = 0; i < AnzahlSchluessel; ++i) {
            liste.push_back({Schluesselliste()[static_cast<std::size_t>(i)], i});
        }
        std::sort(liste.begin(), liste.end(),
                  [](const auto& a, const auto& b) { return a.Text < b.Text; });
        return liste;
    }();
    return sortiert;
}

} // namespace

bool Zeilenleser::Verarbeite(std::string_view block) {
    const char* p = block.data();
    const char* const ende = p + block.size();
    // CR LF needs no pairing: the empty "line" between CR and LF matches no key, so it counts
    // like the single line end it is, also when a block boundary falls between the two.
    while (p != ende && m_zustand != Zustand::Ende) {
        if (m_zustand == Zustand::Schluessel) {
            // No key contains a line-end byte, so a line end while the key is open ends the line.
            if (IstZeilenende(*p)) {
                ZeilenEnde(*p);
            } else {
                SchluesselZeichen(*p);
            }
            ++p;
            continue;
        }
        const char* zeilenEnde = std::find_if(p, ende, IstZeilenende);
        if (m_zustand == Zustand::Wert) {
            m_wert.append(p, zeilenEnde);
        }
        if (zeilenEnde == ende) {
            break;
        }
        ZeilenEnde(*zeilenEnde);
        p = zeilenEnde + 1;
    }
    return m_zustand != Zustand::Ende;
}

void Zeilenleser::SchluesselZeichen(char zeichen) {
    const auto& sortiert = SortierteSchluessel();
    const std::size_t pos = m_schluesselPos++;
    // Every key in the range is longer than pos: one equal to the bytes so far would have ended
    // the key already, and no key is the beginning of another.
    const auto anfang = sortiert.begin() + static_cast<std::ptrdiff_t>(m_von);
    const auto ende = sortiert.begin() + static_cast<std::ptrdiff_t>(m_bis);
    const auto von = std::partition_point(
        anfang, ende, [&](const SortierterSchluessel& s) { return s.Text[pos] < zeichen; });
    const auto bis = std::partition_point(
        von, ende, [&](const SortierterSchluessel& s) { return s.Text[pos] == zeichen; });
    if (von == bis) {
        m_zustand = Zustand::Ueberspringen;
        return;
    }
    m_von = static_cast<std::size_t>(von - sortiert.begin());
    m_bis = static_cast<std::size_t>(bis - sortiert.begin());
    // The shortest candidate sorts first; it is complete when it has no byte left.
    if (von->Text.size() == pos + 1) {
        m_zustand = Zustand::Wert;
        m_ziel = &WertZu(m_werte, von->Index);
        m_wert.clear();
    }
}

void Zeilenleser::Abschliessen() {
    if (m_zustand != Zustand::Ende) {
        ZeilenEnde(DatenEnde);
    }
}

void Zeilenleser::ZeilenEnde(char zeichen) {
    if (m_zustand == Zustand::Wert) {
        // Set only now: a line cut off by a read error must not set anything.
        m_ziel->swap(m_wert);
    }
    m_zustand = zeichen == DatenEnde ? Zustand::Ende : Zustand::Schluessel;
    m_schluesselPos = 0;
    m_von = 0;
    m_bis = static_cast<std::size_t>(AnzahlSchluessel);
}

} // namespace kapsolin
