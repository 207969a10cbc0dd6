#include "document/terrain_transform.h"

#include "document/compaction.h"
#include "document/tile_finder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <utility>

namespace kp {

namespace {

constexpr std::array<std::pair<std::string_view, CellTransform>, 5> kNames = {{
    {"flip-h", CellTransform::FlipHorizontal},
    {"flip-v", CellTransform::FlipVertical},
    {"rotate-cw", CellTransform::RotateClockwise},
    {"rotate-ccw", CellTransform::RotateCounterClockwise},
    {"rotate-180", CellTransform::Rotate180},
}};

// Stored rows run bottom up when the picture is not stored top down: turned over, a clockwise turn of
// the picture is a counter-clockwise one of the stored rows.
CellTransform storedTransform(CellTransform t, bool topDown) {
    if (topDown)
        return t;
    if (t == CellTransform::RotateClockwise)
        return CellTransform::RotateCounterClockwise;
    if (t == CellTransform::RotateCounterClockwise)
        return CellTransform::RotateClockwise;
    return t;
}

// Where each element of a grid of width x height comes from, for every element of the result in order.
template <typename Put> void forEachSource(int width, int height, CellTransform t, Put put) {
    const int outWidth = swapsSides(t) ? height : width;
    const int outHeight = swapsSides(t) ? width : height;
    std::size_t k = 0;
    for (int r = 0; r < outHeight; ++r)
        for (int c = 0; c < outWidth; ++c, ++k) {
            const GridPoint from = transformSource({c, r}, width, height, t);
            put(k, std::size_t(from.row) * std::size_t(width) + std::size_t(from.column));
        }
}

template <typename T>
std::vector<T> moved(std::span<const T> cells, int width, int height, CellTransform t) {
    std::vector<T> out(cells.size());
    forEachSource(width, height, t, [&](std::size_t to, std::size_t from) { out[to] = cells[from]; });
    return out;
}

// Transposes 8 x 8 bytes held as eight words, word k holding row k with column m in byte m (bits
// 8m ... 8m + 7): the 2 x 2, then the 4 x 4 blocks are transposed, then the two halves swap.
void transpose8(std::uint64_t x[8]) {
    const auto swap = [&](int a, int b, int shift, std::uint64_t mask) {
        const std::uint64_t t = ((x[a] >> shift) ^ x[b]) & mask;
        x[b] ^= t;
        x[a] ^= t << shift;
    };
    for (int r : {0, 2, 4, 6})
        swap(r, r + 1, 8, 0x00FF00FF00FF00FFull);
    for (int r : {0, 1, 4, 5})
        swap(r, r + 2, 16, 0x0000FFFF0000FFFFull);
    for (int r : {0, 1, 2, 3})
        swap(r, r + 4, 32, 0x00000000FFFFFFFFull);
}

// A quarter turn of the stored rows, eight by eight bytes at a time. With T the transposed tile,
// clockwise row r is row r of T from right to left, and counter-clockwise row r is row 31 - r of T.
void quarterTurn(const std::uint8_t* in, std::uint8_t* out, bool clockwise) {
    static_assert(std::endian::native == std::endian::little, "a word's byte m is column m");
    constexpr int n = kTileSide;
    for (int bi = 0; bi < 4; ++bi)
        for (int bj = 0; bj < 4; ++bj) {
            std::uint64_t x[8];
            for (int k = 0; k < 8; ++k)
                std::memcpy(&x[k], in + (8 * bi + k) * n + 8 * bj, 8);
            transpose8(x); // x[k] is row 8 bj + k of T, columns 8 bi ... 8 bi + 7
            for (int k = 0; k < 8; ++k) {
                if (clockwise) {
                    const std::uint64_t reversed = __builtin_bswap64(x[k]);
                    std::memcpy(out + (8 * bj + k) * n + 8 * (3 - bi), &reversed, 8);
                } else {
                    std::memcpy(out + (8 * (3 - bj) + 7 - k) * n + 8 * bi, &x[k], 8);
                }
            }
        }
}

bool isTile(std::int32_t count, TileRef ref) {
    return ref >= 0 && ref < count;
}

} // namespace

std::optional<CellTransform> cellTransformNamed(std::string_view name) {
    for (const auto& [text, transform] : kNames)
        if (text == name)
            return transform;
    return std::nullopt;
}

std::string_view cellTransformName(CellTransform transform) {
    for (const auto& [text, t] : kNames)
        if (t == transform)
            return text;
    return {};
}

GridPoint transformSource(GridPoint at, int width, int height, CellTransform transform) {
    switch (transform) {
    case CellTransform::FlipHorizontal:
        return {width - 1 - at.column, at.row};
    case CellTransform::FlipVertical:
        return {at.column, height - 1 - at.row};
    case CellTransform::RotateClockwise:
        return {at.row, height - 1 - at.column};
    case CellTransform::RotateCounterClockwise:
        return {width - 1 - at.row, at.column};
    case CellTransform::Rotate180:
        return {width - 1 - at.column, height - 1 - at.row};
    }
    return at;
}

Tile transformTile(const Tile& tile, CellTransform transform, bool topDown) {
    constexpr int n = kTileSide;
    Tile out;
    const std::uint8_t* in = tile.data();
    std::uint8_t* o = out.data();
    const CellTransform stored = storedTransform(transform, topDown);
    switch (stored) {
    case CellTransform::FlipHorizontal:
        for (int r = 0; r < n; ++r)
            std::reverse_copy(in + r * n, in + r * n + n, o + r * n);
        break;
    case CellTransform::FlipVertical:
        for (int r = 0; r < n; ++r)
            std::copy_n(in + (n - 1 - r) * n, n, o + r * n);
        break;
    case CellTransform::Rotate180:
        std::reverse_copy(in, in + kTileBytes, o);
        break;
    case CellTransform::RotateClockwise:
    case CellTransform::RotateCounterClockwise:
        quarterTurn(in, o, stored == CellTransform::RotateClockwise);
        break;
    }
    return out;
}

Terrain transformCells(const Terrain& terrain, CellTransform transform) {
    Terrain out;
    out.width = swapsSides(transform) ? terrain.height : terrain.width;
    out.height = swapsSides(transform) ? terrain.width : terrain.height;
    out.ground = moved(terrain.ground.get(), terrain.width, terrain.height, transform);
    out.top = moved(terrain.top.get(), terrain.width, terrain.height, transform);
    out.attributes = moved(terrain.attributes.get(), terrain.width, terrain.height, transform);
    return out;
}

TransformResult transformTerrain(KpDocument& doc, int index, CellTransform transform) {
    if (index < 0 || index >= doc.terrainCount() ||
        !std::as_const(doc.terrains)[std::size_t(index)].isWellFormed())
        return {TransformStatus::NoTerrain, doc.tileCount()};
    const std::int32_t count = doc.tileCount();
    const bool topDown = doc.bitmapInfo.topDown();
    Terrain result = transformCells(std::as_const(doc.terrains)[std::size_t(index)], transform);

    // What each old tile turns into, decided when a cell first names it: an old tile (its number) or a
    // new one (kNew + its number among the new tiles).
    constexpr std::int32_t kUnseen = -1;
    constexpr std::int32_t kNew = kMaxTileCount;
    std::vector<std::int32_t> turned(std::size_t(count), kUnseen);
    TileFinder finder(doc.tiles);
    NewTiles added;
    const std::size_t cells = result.cellCount();
    std::vector<std::int32_t> refs(2 * cells, kUnseen); // ground and top of each cell, in visiting order
    const std::span<const TileRef> ground = result.ground.get();
    const std::span<const TileRef> top = result.top.get();
    for (std::size_t k = 0; k < 2 * cells; ++k) {
        const TileRef ref = (k % 2 == 0 ? ground : top)[k / 2];
        if (!isTile(count, ref))
            continue;
        std::int32_t& to = turned[std::size_t(ref)];
        if (to == kUnseen) {
            const Tile picture = transformTile(doc.tiles[std::size_t(ref)], transform, topDown);
            const std::int32_t equal = finder.lowestEqual(picture);
            to = equal >= 0 ? equal : kNew + added.add(picture);
        }
        refs[k] = to;
    }

    // The old tiles that stay: those the other layers name, and those the result reuses.
    std::vector<bool> used(std::size_t(count), false);
    for (std::size_t t = 0; t < doc.terrains.size(); ++t) {
        if (t == std::size_t(index))
            continue;
        const Terrain& other = std::as_const(doc.terrains)[t];
        for (const auto* layer : {&other.ground, &other.top})
            for (const TileRef ref : *layer)
                if (isTile(count, ref))
                    used[std::size_t(ref)] = true;
    }
    for (const std::int32_t to : refs)
        if (to >= 0 && to < kNew)
            used[std::size_t(to)] = true;
    const int needed = int(std::count(used.begin(), used.end(), true)) + int(added.size());
    if (needed > kMaxTileCount)
        return {TransformStatus::TooManyTiles, needed};

    // Reused tiles are named before compacting, which renumbers them; new tiles are appended after it,
    // where appending them first and compacting afterwards would have put them.
    const std::span<TileRef> outGround = result.ground.edit();
    const std::span<TileRef> outTop = result.top.edit();
    for (std::size_t k = 0; k < 2 * cells; ++k) {
        const std::int32_t to = refs[k];
        (k % 2 == 0 ? outGround : outTop)[k / 2] = to >= 0 && to < kNew ? TileRef(to) : kNoTile;
    }
    doc.terrains[std::size_t(index)] = std::move(result);
    compactTileBank(doc.tiles, doc.terrains);
    const std::int32_t first = doc.tileCount();
    doc.tiles.append(added.tiles());
    Terrain& placed = doc.terrains[std::size_t(index)];
    const std::span<TileRef> newGround = placed.ground.edit();
    const std::span<TileRef> newTop = placed.top.edit();
    for (std::size_t k = 0; k < 2 * cells; ++k)
        if (refs[k] >= kNew)
            (k % 2 == 0 ? newGround : newTop)[k / 2] = TileRef(first + refs[k] - kNew);
    return {TransformStatus::Done, doc.tileCount()};
}

} // namespace kp
