#pragma once

// Small documents for the terrain list tests, with a palette whose colours are all told apart.

#include "document/kp_document.h"

#include <QRgb>

#include <cstdint>
#include <functional>

namespace kp::test {

// Palette indices that hold the see-through colour red 88, green 0, blue 0.
constexpr std::uint8_t kKeyIndex = 0;
constexpr std::uint8_t kOtherKeyIndex = 77;

// Entry i is (i, 3i mod 256, 200): no two alike, and none the list's white, blue, grey or black.
inline QRgb paletteColour(int index) {
    if (index == kKeyIndex || index == kOtherKeyIndex)
        return qRgb(88, 0, 0);
    return qRgb(index, (3 * index) % 256, 200);
}

inline KpDocument paletteDocument(bool topDown = true) {
    KpDocument doc;
    doc.bitmapInfo.header = BitmapInfo::editorHeader();
    if (!topDown)
        doc.bitmapInfo.header.height = 32;
    for (int i = 0; i < 256; ++i) {
        const QRgb c = paletteColour(i);
        doc.palette()[std::size_t(i)] = {std::uint8_t(qBlue(c)), std::uint8_t(qGreen(c)),
                                         std::uint8_t(qRed(c)), 0};
    }
    return doc;
}

// A tile whose picture pixel (x, y) has palette index f(x, y), stored in the document's row order.
inline Tile pictureTile(const KpDocument& doc, const std::function<std::uint8_t(int, int)>& f) {
    Tile tile{};
    for (int y = 0; y < kTileSide; ++y) {
        const int stored = doc.bitmapInfo.topDown() ? y : kTileSide - 1 - y;
        for (int x = 0; x < kTileSide; ++x)
            tile[std::size_t(stored * kTileSide + x)] = f(x, y);
    }
    return tile;
}

inline TileRef addTile(KpDocument& doc, const Tile& tile) {
    doc.tiles.push_back(tile);
    return TileRef(doc.tiles.size() - 1);
}

inline TileRef addSolidTile(KpDocument& doc, std::uint8_t index) {
    return addTile(doc, pictureTile(doc, [index](int, int) { return index; }));
}

// A terrain whose every ground cell shows the given tile.
inline Terrain filledTerrain(int width, int height, TileRef ground) {
    Terrain terrain = Terrain::blank(width, height);
    terrain.ground.assign(terrain.cellCount(), ground);
    return terrain;
}

} // namespace kp::test
