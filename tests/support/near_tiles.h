#pragma once

// Tiles a given number of pixels apart, for the tests of near-equal tiles.

#include "document/tile.h"

namespace kptest {

// base with pixels first ... first + count - 1 changed, spread over the tile (pixel p is byte p * 37 mod
// 1024), so a change of n pixels contains every smaller one from the same first pixel.
inline kp::Tile nearCopy(const kp::Tile& base, int first, int count) {
    kp::Tile t = base;
    for (int p = first; p < first + count; ++p) {
        const std::size_t at = std::size_t(p) * 37 % kp::kTileBytes;
        t[at] = std::uint8_t(t[at] ^ 0x80);
    }
    return t;
}

// base with every pixel changed, and none to a value nearCopy gives it: 1024 pixels from both.
inline kp::Tile everyPixelChanged(const kp::Tile& base) {
    kp::Tile t = base;
    for (auto& b : t)
        b = std::uint8_t(b + 1);
    return t;
}

} // namespace kptest
