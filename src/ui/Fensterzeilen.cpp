/*
 * Carries out window-wide operations by passing them to the rows one after another. Reading
 * collects the rows into an array, showing hands each row the element at its own position.
 */
#include "Fensterzeilen.h"

#include <QString>

Fensterzeilen::Fensterzeilen(const QWidget* fenster, QValidator* einzeilig) {
    m_zeilen.reserve(kapsolin::AnzahlZeilen);
    for (int i = 1; i <= kapsolin::AnzahlZeilen; ++i) {
        m_zeilen.emplace_back(fenster, i, einzeilig);
    }
}

std::array<kapsolin::GespeicherteZeile, kapsolin::AnzahlZeilen> Fensterzeilen::Lesen() const {
    std::array<kapsolin::GespeicherteZeile, kapsolin::AnzahlZeilen> zeilen;
    for (std::size_t i = 0; i < zeilen.size(); ++i) {
        zeilen[i] = m_zeilen[i].Lesen();
    }
    return zeilen;
}

void Fensterzeilen::WerteZeigen(
    const std::array<kapsolin::GespeicherteZeile, kapsolin::AnzahlZeilen>& werte,
    const std::array<int, kapsolin::AnzahlZeilen>& dosisPositionen) {
    // Selecting a dose can raise the list's handler at once, while the rows further down still
    // hold their old values.
    for (std::size_t i = 0; i < m_zeilen.size(); ++i) {
        m_zeilen[i].WerteZeigen(werte[i], dosisPositionen[i]);
    }
}

void Fensterzeilen::AnzeigenZeigen(
    const std::array<kapsolin::ZeilenAnzeige, kapsolin::AnzahlZeilen>& anzeigen) {
    // A row whose element is not filled keeps its stock, days and date; only its light changes.
    for (std::size_t i = 0; i < m_zeilen.size(); ++i) {
        m_zeilen[i].AnzeigeZeigen(anzeigen[i]);
    }
}

void Fensterzeilen::Markieren(int aktuell) {
    // Visiting every row also clears the previous mark; a number outside the range leaves none
    // marked.
    for (int i = 1; i <= kapsolin::AnzahlZeilen; ++i) {
        Nr(i).Markieren(i == aktuell);
    }
}

void Fensterzeilen::Schreibschuetzen(bool schreibgeschuetzt) {
    for (Fensterzeile& zeile : m_zeilen) {
        zeile.Schreibschuetzen(schreibgeschuetzt);
    }
}

void Fensterzeilen::Sperren() {
    for (Fensterzeile& zeile : m_zeilen) {
        zeile.Sperren();
    }
}
