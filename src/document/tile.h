#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace kp {

constexpr int kTileSide = 32;
constexpr std::size_t kTileBytes = kTileSide * kTileSide;

// 32 stored rows of 32 palette indices; byte r * 32 + c is column c of stored row r. Whether stored
// row 0 is the top or the bottom row follows the sign of the document's bitmap-info height.
using Tile = std::array<std::uint8_t, kTileBytes>;
// A TileRef is 16 bits, so a bank can hold tiles 0 ... 32767 only.
constexpr int kMaxTileCount = 32768;

// A bank of tiles is read and written as one run of bytes.
static_assert(sizeof(Tile) == kTileBytes);

} // namespace kp
