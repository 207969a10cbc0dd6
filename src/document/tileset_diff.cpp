/*
 * Compares two tilesets by what they show: palette entries, settled terrain types, then terrains.
 * Both documents go into one TileIdentity first, so that a tile number means the same picture on
 * either side. The terrains are paired by matchTerrains before changeOf lists the cells that
 * differ within a pair.
 */
#include "document/tileset_diff.h"

#include "document/terrain_matching.h"
#include "document/tile_identity.h"

#include <algorithm>

namespace kp {

namespace {

// Terrains known to be equal in content need no look at their cells.
TerrainChange changeOf(const TerrainsSeen& a, int i, const TerrainsSeen& b, int j, bool equal = false) {
    TerrainChange c;
    c.oldIndex = i;
    c.newIndex = j;
    if (i >= 0) {
        c.oldWidth = a.terrain(i).width;
        c.oldHeight = a.terrain(i).height;
    }
    if (j >= 0) {
        c.newWidth = b.terrain(j).width;
        c.newHeight = b.terrain(j).height;
    }
    // Cell lists stay empty for an added, removed or resized terrain, which has no cell-for-cell
    // counterpart. The return also keeps an index of -1 from reaching the loops.
    if (i < 0 || j < 0 || equal || c.resized())
        return c;
    const Terrain& t = a.terrain(i);
    for (int r = 0; r < t.height; ++r)
        for (int col = 0; col < t.width; ++col) {
            // One cell index serves both sides because their sizes are equal here.
            const std::size_t cell = t.cellIndex(col, r);
            if (a.at(i, cell, CellLayer::Ground) != b.at(j, cell, CellLayer::Ground))
                c.ground.push_back({col, r});
            if (a.at(i, cell, CellLayer::Top) != b.at(j, cell, CellLayer::Top))
                c.top.push_back({col, r});
            if (a.at(i, cell, CellLayer::Attribute) != b.at(j, cell, CellLayer::Attribute))
                c.attributes.push_back({col, r});
        }
    return c;
}

} // namespace

const char* terrainTypeName(std::int32_t word) {
    // Words that settle to none of the three named types share the default name.
    switch (normalisedTerrainType(word)) {
    case kHighland:
        return "Highland";
    case kUrban:
        return "Urban";
    case kDesert:
        return "Desert";
    default:
        return "Ostrel";
    }
}

TilesetDiff diffTilesets(const KpDocument& before, const KpDocument& after) {
    TilesetDiff d;
    for (int i = 0; i < 256; ++i)
        if (before.palette()[std::size_t(i)] != after.palette()[std::size_t(i)])
            d.palette.push_back(i);
    const std::int32_t oldType = normalisedTerrainType(before.terrainType);
    const std::int32_t newType = normalisedTerrainType(after.terrainType);
    if (oldType != newType)
        d.terrainType = std::make_pair(oldType, newType);

    TileIdentity identity;
    const TerrainsSeen a(identity, identity.add(before), before);
    const TerrainsSeen b(identity, identity.add(after), after);
    const TerrainMatch m = matchTerrains(a, b);
    for (int i = 0; i < a.count(); ++i)
        if (m.later[std::size_t(i)] < 0)
            d.terrains.push_back(changeOf(a, i, b, -1));
    for (int j = 0; j < b.count(); ++j) {
        const int i = m.earlier[std::size_t(j)];
        if (i >= 0 && m.same[std::size_t(i)] && !m.moved[std::size_t(i)])
            continue;
        // A moved terrain with the same content gets here too; the equal flag spares it the cell
        // comparison, and it is listed for its move alone.
        TerrainChange c = changeOf(a, i, b, j, i >= 0 && m.same[std::size_t(i)]);
        c.moved = i >= 0 && m.moved[std::size_t(i)];
        // A pair not marked same whose cells all compare equal is left out, unless it moved or
        // changed size.
        if (i < 0 || c.moved || c.resized() || !c.ground.empty() || !c.top.empty() || !c.attributes.empty())
            d.terrains.push_back(std::move(c));
    }
    return d;
}

} // namespace kp
