#pragma once

#include "document/bitmap_info.h"

#include <cstdint>

namespace kp {

// Swaps bytes 0 and 2, keeps byte 1 and clears byte 3: turns a palette entry read as a number into a
// Windows-style colour value (red in the low byte) and back.
constexpr std::uint32_t colourOrderSwap(std::uint32_t value) {
    return (value & 0xFFu) << 16 | (value & 0xFF00u) | ((value >> 16) & 0xFFu);
}

// The first palette index whose entry, all four bytes, equals value; 0 when none does.
int paletteLookup(const Palette& palette, std::uint32_t value);

} // namespace kp
