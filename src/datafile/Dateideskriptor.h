#pragma once

#include "Systemaufrufe.h"

#include <utility>

namespace kapsolin {

// An open file of the system, closed when the object ends; KeinGriff when the open failed.
class Dateideskriptor {
public:
    explicit Dateideskriptor(Dateigriff griff = KeinGriff) : m_griff(griff) {}
    ~Dateideskriptor() {
        if (Offen()) {
            GriffSchliessen(m_griff);
        }
    }
    Dateideskriptor(const Dateideskriptor&) = delete;
    Dateideskriptor& operator=(const Dateideskriptor&) = delete;
    Dateideskriptor(Dateideskriptor&& andere) noexcept
        : m_griff(std::exchange(andere.m_griff, KeinGriff)) {}
    Dateideskriptor& operator=(Dateideskriptor&& andere) noexcept {
        std::swap(m_griff, andere.m_griff);
        return *this;
    }

    Dateigriff Griff() const { return m_griff; }
    bool Offen() const { return m_griff != KeinGriff; }

    // Closes now, for a caller that must see close's result (a write error can show only there).
    int Schliessen() {
        const int ergebnis = GriffSchliessen(m_griff);
        m_griff = KeinGriff;
        return ergebnis;
    }

private:
    Dateigriff m_griff;
};

} // namespace kapsolin
