/*
 * Appends random letters and digits to a stem; whether the name is free shows only when the file
 * is created.
 */
#include "Dateisystem.h"

#include <random>

namespace kapsolin {

std::string MitZufallszeichen(const std::string& stamm, std::size_t anzahl) {
    static constexpr std::string_view Zeichen =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device quelle;
    // Both bounds are inclusive: 62 characters give 0 to 61.
    std::uniform_int_distribution<std::size_t> wahl(0, Zeichen.size() - 1);
    std::string name = stamm;
    for (std::size_t i = 0; i < anzahl; ++i) {
        name += Zeichen[wahl(quelle)];
    }
    return name;
}

} // namespace kapsolin
