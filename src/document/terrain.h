#pragma once

#include "document/shared_vector.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kp {

// An index into the tile bank; kNoTile draws nothing in that layer of the cell.
using TileRef = std::int16_t;
constexpr TileRef kNoTile = -1;

constexpr int kMaxTerrainSide = 255;

// A rectangle of cells. Cell (c, r) is element r * width + c of each of the three layers, which always
// hold exactly width * height elements. Copies of a terrain share each layer until one of them changes it.
struct Terrain {
    std::uint8_t width = 0;
    std::uint8_t height = 0;
    SharedVector<TileRef> ground;
    SharedVector<TileRef> top;
    SharedVector<std::uint8_t> attributes;

    // A terrain of the given size with no tiles and no attributes.
    static Terrain blank(int width, int height) {
        Terrain t;
        t.width = std::uint8_t(width);
        t.height = std::uint8_t(height);
        const std::size_t n = t.cellCount();
        t.ground.assign(n, kNoTile);
        t.top.assign(n, kNoTile);
        t.attributes.assign(n, 0);
        return t;
    }

    std::size_t cellCount() const { return std::size_t(width) * height; }
    std::size_t cellIndex(int column, int row) const { return std::size_t(row) * width + column; }

    // True when the size is 1 ... 255 each way and every layer has one element per cell.
    bool isWellFormed() const {
        const std::size_t n = cellCount();
        return width > 0 && height > 0 && ground.size() == n && top.size() == n && attributes.size() == n;
    }

    friend bool operator==(const Terrain&, const Terrain&) = default;
};

} // namespace kp
