#pragma once

#include "document/bitmap_info.h"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace kp {

// Encodes a PNG file without any picture library. rows(y) gives row y, top row first: width indices for
// an indexed picture, width x 3 bytes of red, green, blue for a true-colour one.
using PngRows = std::function<std::span<const std::uint8_t>(int y)>;

// An 8-bit palette-indexed PNG holding the palette's 256 colours in order (the reserved bytes have no
// place in PNG) and exactly the given indices.
std::vector<std::uint8_t> indexedPngBytes(int width, int height, const Palette& palette, const PngRows& rows);

// An 8-bit-per-channel RGB PNG.
std::vector<std::uint8_t> rgbPngBytes(int width, int height, const PngRows& rows);

} // namespace kp
