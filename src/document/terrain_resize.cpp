/*
 * Resizing builds a new blank terrain and copies into it, row by row, the part of the old one that
 * still fits. The anchor is split into one side per axis, and each side gives the shift from old
 * to new coordinates. The document-level call checks its input first, then swaps in the result and
 * compacts the tile bank.
 */
#include "document/terrain_resize.h"

#include "document/compaction.h"

#include <algorithm>
#include <array>
#include <utility>

namespace kp {

namespace {

// In the order of ResizeAnchor's enumerators, since a name's position is cast straight to the
// enum.
constexpr std::array<std::string_view, 9> kAnchorNames = {"nw", "n", "ne", "w", "c", "e", "sw", "s", "se"};

} // namespace

std::optional<ResizeAnchor> resizeAnchorNamed(std::string_view name) {
    for (std::size_t i = 0; i < kAnchorNames.size(); ++i)
        if (kAnchorNames[i] == name)
            return ResizeAnchor(i);
    return std::nullopt;
}

int anchorOffset(int oldSize, int newSize, int side) {
    switch (side) {
    case 0:
        return 0;
    case 1:
        return (newSize - oldSize) / 2; // C++ division rounds toward zero
    default:
        return newSize - oldSize;
    }
}

Terrain resizedTerrain(const Terrain& terrain, int width, int height, ResizeAnchor anchor) {
    Terrain out = Terrain::blank(width, height);
    // An anchor's number is 3 * row + column of the grid: East is 5, so side 2 across and side 1
    // down.
    const int dx = anchorOffset(terrain.width, width, int(anchor) % 3);
    const int dy = anchorOffset(terrain.height, height, int(anchor) / 3);
    // The old columns that land inside: from max(0, -dx) to min(old width, width - dx).
    const int c0 = std::max(0, -dx), c1 = std::min(int(terrain.width), width - dx);
    // For example, 8 rows cut to 5 about the centre give dy = -1, so old rows 1 to 5 land on 0 to
    // 4.
    const int r0 = std::max(0, -dy), r1 = std::min(int(terrain.height), height - dy);
    if (c0 >= c1 || r0 >= r1)
        return out;
    const std::span<TileRef> ground = out.ground.edit();
    const std::span<TileRef> top = out.top.edit();
    const std::span<std::uint8_t> attributes = out.attributes.edit();
    const std::size_t run = std::size_t(c1 - c0);
    for (int r = r0; r < r1; ++r) {
        const std::size_t from = terrain.cellIndex(c0, r);
        const std::size_t to = out.cellIndex(c0 + dx, r + dy);
        std::copy_n(terrain.ground.get().begin() + std::ptrdiff_t(from), run,
                    ground.begin() + std::ptrdiff_t(to));
        std::copy_n(terrain.top.get().begin() + std::ptrdiff_t(from), run, top.begin() + std::ptrdiff_t(to));
        std::copy_n(terrain.attributes.get().begin() + std::ptrdiff_t(from), run,
                    attributes.begin() + std::ptrdiff_t(to));
    }
    return out;
}

bool resizeTerrain(KpDocument& doc, int terrain, const TerrainSize& size) {
    if (terrain < 0 || terrain >= doc.terrainCount() || size.width < 1 || size.width > kMaxTerrainSide ||
        size.height < 1 || size.height > kMaxTerrainSide)
        return false;
    const Terrain& old = std::as_const(doc.terrains)[std::size_t(terrain)];
    // The row copies index the layers without checks, so each must hold width * height elements.
    if (!old.isWellFormed() || (old.width == size.width && old.height == size.height))
        return false;
    // The new terrain is complete before the assignment replaces the element old refers to.
    doc.terrains[std::size_t(terrain)] = resizedTerrain(old, size.width, size.height, size.anchor);
    // Must follow the replacement, so that tiles named only by cells cut off count as unused.
    compactTileBank(doc.tiles, doc.terrains);
    return true;
}

} // namespace kp
