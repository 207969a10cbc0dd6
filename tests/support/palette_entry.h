#pragma once

// Palette entries written as colours are: red, green, blue (the palette keeps them blue first).

#include "document/bitmap_info.h"

#include <cstdint>

namespace kptest {

inline kp::PaletteEntry rgb(int r, int g, int b, int reserved = 0) {
    return {std::uint8_t(b), std::uint8_t(g), std::uint8_t(r), std::uint8_t(reserved)};
}

} // namespace kptest
