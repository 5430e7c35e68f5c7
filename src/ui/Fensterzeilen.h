#pragma once

#include "Fensterzeile.h"
#include "GespeicherteWerte.h"
#include "VorratAnpassen.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

class QValidator;
class QWidget;

// The window's ten rows. What the window does to every row at once is done here, with the rows'
// values in the model's arrays: row i of the program is element i - 1.
class Fensterzeilen {
public:
    // Finds the rows' controls in the window description; `einzeilig` checks their fields.
    Fensterzeilen(const QWidget* fenster, QValidator* einzeilig);

    // Rows are numbered 1 to 10, as the window names their controls.
    Fensterzeile& Nr(int zeile) { return m_zeilen[static_cast<std::size_t>(zeile - 1)]; }

    // Every row as the screen holds it, as Fensterzeile::Lesen reads one.
    std::array<kapsolin::GespeicherteZeile, kapsolin::AnzahlZeilen> Lesen() const;

    void WerteZeigen(const std::array<kapsolin::GespeicherteZeile, kapsolin::AnzahlZeilen>& werte,
                     const std::array<int, kapsolin::AnzahlZeilen>& dosisPositionen);
    void
    AnzeigenZeigen(const std::array<kapsolin::ZeilenAnzeige, kapsolin::AnzahlZeilen>& anzeigen);

    // Row `aktuell` is marked as the current one, every other row has its ordinary look.
    void Markieren(int aktuell);
    void Schreibschuetzen(bool schreibgeschuetzt);
    void Sperren();

private:
    std::vector<Fensterzeile> m_zeilen;
};
