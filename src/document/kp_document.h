#pragma once

#include "document/bitmap_info.h"
#include "document/terrain.h"
#include "document/tile.h"
#include "document/tile_bank.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace kp {

// The terrain-type words in use, in the order of the editor's terrain-type selector.
enum TerrainType : std::int32_t {
    kHighland = 0,
    kUrban = 1,
    kDesert = 2,
    kOstrel = 256,
};

// 0, 1 and 2 stand as they are; every other word is taken as Ostrel.
inline std::int32_t normalisedTerrainType(std::int32_t word) {
    return word >= kHighland && word <= kDesert ? word : std::int32_t(kOstrel);
}

// The one tileset being edited: a palette with the header shared by all tiles, the tile bank and the
// ordered terrains whose cells refer into it. A copy is cheap: it shares the bank's chunks and the
// terrains' layers with the original until either changes them.
struct KpDocument {
    std::int32_t terrainType = kHighland;
    BitmapInfo bitmapInfo;
    TileBank tiles;
    std::vector<Terrain> terrains;
    bool loaded = false;
    bool modified = false;
    std::filesystem::path filePath;

    std::int32_t tileCount() const { return std::int32_t(tiles.size()); }
    std::int32_t terrainCount() const { return std::int32_t(terrains.size()); }
    Palette& palette() { return bitmapInfo.palette; }
    const Palette& palette() const { return bitmapInfo.palette; }

    // Drops every tile and terrain, clears both flags and the path. The terrain-type word, the bitmap
    // info and the palette keep their values.
    void makeEmpty();
};

// Appends the terrains of from, in order, to terrains, leaving from empty. Growing a list of millions of
// tiny terrains would hold the old list and the new one at once, each tens of megabytes; here the old
// list's memory goes back to the system as its terrains move, so the cost stays near one list.
void appendTerrains(std::vector<Terrain>& terrains, std::vector<Terrain>&& from);
// The same for one terrain.
void appendTerrain(std::vector<Terrain>& terrains, Terrain&& terrain);

// Which terrains the terrain list has selected: current ... current + extent. Not saved with the file.
// A current index at or beyond the terrain count means no terrain is current.
struct TerrainSelection {
    std::int32_t current = 0;
    std::int32_t extent = 0;

    bool hasCurrent(const KpDocument& doc) const { return current >= 0 && current < doc.terrainCount(); }
    // The current terrain of doc, or null when none is.
    Terrain* currentIn(KpDocument& doc) const {
        return hasCurrent(doc) ? &doc.terrains[std::size_t(current)] : nullptr;
    }
    const Terrain* currentIn(const KpDocument& doc) const {
        return hasCurrent(doc) ? &doc.terrains[std::size_t(current)] : nullptr;
    }
    void reset() { *this = {}; }
    // Moves the run inside a list of count terrains: the current terrain onto the last one when it lies
    // beyond, the extent no further than the end.
    void keepWithin(std::int32_t count) {
        current = count > 0 ? std::clamp(current, 0, count - 1) : 0;
        extent = std::clamp(extent, 0, std::max(0, count - 1 - current));
    }
};

} // namespace kp
