#pragma once

#include <cstdint>

namespace kapsolin {

// Toolkit colour values as the window description knows them: lowest byte red, then green, blue.
enum class Ampelfarbe : std::uint32_t {
    clRed = 0x0000FF,
    clYellow = 0x00FFFF,
    clGreen = 0x008000,
    clLime = 0x00FF00,
    clDefault = 0x20000000, // no colour of its own: the element's ordinary look
};

} // namespace kapsolin
