#include "Packung.h"

#include <limits>

namespace kapsolin {

std::optional<std::int32_t> VorratMitPackung(std::int32_t vorrat, std::int32_t tabletten) {
    const std::int64_t summe = std::int64_t{vorrat} + tabletten;
    if (summe < std::numeric_limits<std::int32_t>::min() ||
        summe > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(summe);
}

} // namespace kapsolin
