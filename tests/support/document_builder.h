#pragma once

// Documents made for a test in a few calls, each part given as the rule that makes it:
//
//   const kp::KpDocument doc = kptest::DocumentBuilder()
//                                  .palette([](int i) { return kp::PaletteEntry{...}; })
//                                  .seeThrough({0})
//                                  .tiles(6, [](int k, int x, int y) { return ...; })
//                                  .terrain(9, 7, [](std::size_t n) { return kptest::Cell{...}; })
//                                  .build();

#include "document/kp_document.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>

namespace kptest {

// A palette entry for i whose colour no other i has, so every colour maps back to its own entry (also
// through Dither); the reserved byte varies too.
inline kp::PaletteEntry distinctEntry(int i) {
    return {std::uint8_t(i), std::uint8_t(i ^ 0x55), std::uint8_t(255 - i), std::uint8_t(i % 7)};
}

// One cell of a terrain: its ground and top tiles and its attribute.
struct Cell {
    kp::TileRef ground = kp::kNoTile;
    kp::TileRef top = kp::kNoTile;
    std::uint8_t attribute = 0;
};

class DocumentBuilder {
public:
    // The editor's layout: bitmap info of a new document, tiles stored top row first, a black palette.
    DocumentBuilder() { m_doc.bitmapInfo.header = kp::BitmapInfo::editorHeader(); }

    // Tiles stored bottom row first, as the game's files have them; set before adding tiles.
    DocumentBuilder& bottomUp() {
        m_doc.bitmapInfo.header.height = kp::kTileSide;
        return *this;
    }

    // Palette entry i becomes colour(i), for each of the 256.
    DocumentBuilder& palette(const std::function<kp::PaletteEntry(int)>& colour) {
        for (int i = 0; i < 256; ++i)
            m_doc.palette()[std::size_t(i)] = colour(i);
        return *this;
    }

    // The entries that hold the see-through colour (red 88, green 0, blue 0).
    DocumentBuilder& seeThrough(std::initializer_list<int> entries) {
        for (const int i : entries)
            m_doc.palette()[std::size_t(i)] = kp::PaletteEntry{0, 0, 88, 0};
        return *this;
    }

    // count tiles: pixel (x, y) of tile k's picture is index(k, x, y), stored in the document's row order.
    DocumentBuilder& tiles(int count, const std::function<std::uint8_t(int k, int x, int y)>& index) {
        for (int k = 0; k < count; ++k) {
            kp::Tile tile{};
            for (int y = 0; y < kp::kTileSide; ++y) {
                const int stored = m_doc.bitmapInfo.topDown() ? y : kp::kTileSide - 1 - y;
                for (int x = 0; x < kp::kTileSide; ++x)
                    tile[std::size_t(stored * kp::kTileSide + x)] = index(k, x, y);
            }
            m_doc.tiles.push_back(tile);
        }
        return *this;
    }

    // These tiles, as they are.
    DocumentBuilder& tiles(std::initializer_list<kp::Tile> tiles) {
        m_doc.tiles.append(tiles.begin(), tiles.size());
        return *this;
    }

    // A terrain whose cell n (row by row) is cell(n).
    DocumentBuilder& terrain(int width, int height, const std::function<Cell(std::size_t n)>& cell) {
        kp::Terrain t = kp::Terrain::blank(width, height);
        for (std::size_t n = 0; n < t.cellCount(); ++n) {
            const Cell c = cell(n);
            t.ground[n] = c.ground;
            t.top[n] = c.top;
            t.attributes[n] = c.attribute;
        }
        m_doc.terrains.push_back(std::move(t));
        return *this;
    }

    kp::KpDocument build() const { return m_doc; }

private:
    kp::KpDocument m_doc;
};

} // namespace kptest
