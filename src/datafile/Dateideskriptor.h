#pragma once

#include <unistd.h>
#include <utility>

namespace kapsolin {

// An open file of the system, closed when the object ends; negative when the open failed.
class Dateideskriptor {
public:
    explicit Dateideskriptor(int nummer = -1) : m_nummer(nummer) {}
    ~Dateideskriptor() {
        if (m_nummer >= 0) {
            ::close(m_nummer);
        }
    }
    Dateideskriptor(const Dateideskriptor&) = delete;
    Dateideskriptor& operator=(const Dateideskriptor&) = delete;
    Dateideskriptor(Dateideskriptor&& andere) noexcept
        : m_nummer(std::exchange(andere.m_nummer, -1)) {}
    Dateideskriptor& operator=(Dateideskriptor&& andere) noexcept {
        std::swap(m_nummer, andere.m_nummer);
        return *this;
    }

    int Nummer() const { return m_nummer; }
    bool Offen() const { return m_nummer >= 0; }

    // Closes now, for a caller that must see close's result (a write error can show only there).
    int Schliessen() {
        const int ergebnis = ::close(m_nummer);
        m_nummer = -1;
        return ergebnis;
    }

private:
    int m_nummer;
};

} // namespace kapsolin
