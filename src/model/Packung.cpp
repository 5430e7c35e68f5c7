/*
 * Adds a bought pack to a stock and words the German box texts for the cases that fail.
 * PackungsVorratLesen turns the field text into a number or a reason, and VorratMitPackung does
 * the sum.
 */
#include "Packung.h"

#include "Vorratsrechnung.h"

#include <limits>

namespace kapsolin {

std::optional<std::int32_t> VorratMitPackung(std::int32_t vorrat, std::int32_t tabletten) {
    // Widening one operand first makes the addition 64-bit: 2147483647 + 1 gives 2147483648, which
    // then fails the upper test.
    const std::int64_t summe = std::int64_t{vorrat} + tabletten;
    if (summe < std::numeric_limits<std::int32_t>::min() ||
        summe > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(summe);
}

PackungsVorrat PackungsVorratLesen(const std::string& name, std::string_view vorratText) {
    // "4294967297" gives Zahl 1 with Ausserhalb set, so testing Zahl alone would accept it.
    const GeleseneZahl vorrat = ZahlLesen(vorratText);
    // Read as a number, such a stock would wrap around into a wrong one.
    if (vorrat.Ausserhalb) {
        return {std::nullopt, "Der aktuelle Vorrat von " + name +
                                  " ist zu groß.\r\nBitte zuerst den Vorrat berichtigen."};
    }
    if (!vorrat.Zahl) {
        return {std::nullopt,
                "Der aktuelle Vorrat von " + name +
                    " ist keine Zahl.\r\nBitte zuerst den Vorrat als Zahl eintragen."};
    }
    return {vorrat.Zahl, {}};
}

std::string PackungZuGrossText(const std::string& name) {
    return "Der Vorrat von " + name + " wäre mit dieser Packung zu groß.";
}

} // namespace kapsolin
