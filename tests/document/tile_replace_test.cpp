#include "document/tile_replace.h"
#include "support/kp_bytes.h"

#include <gtest/gtest.h>

using kp::kNoTile;
using kptest::patternTile;
using kptest::terrain;

namespace {

kp::KpDocument documentOf(int tileCount, std::vector<kp::Terrain> terrains) {
    kp::KpDocument doc;
    for (int i = 0; i < tileCount; ++i)
        doc.tiles.push_back(patternTile(i));
    doc.terrains = std::move(terrains);
    return doc;
}

std::vector<kp::Tile> patterns(const std::vector<int>& seeds) {
    std::vector<kp::Tile> tiles;
    for (int s : seeds)
        tiles.push_back(patternTile(s));
    return tiles;
}

} // namespace

TEST(TileReplace, EveryUseInEveryTerrainAndLayerMovesThenTheBankIsCompacted) {
    struct Case {
        const char* name;
        int tiles;
        std::vector<kp::Terrain> before;
        std::int32_t from, to;
        std::vector<int> keptPatterns; // the bank after, by the pattern each tile had
        std::vector<kp::Terrain> after;
        std::int32_t toAfter; // the number `to` has after the compaction
    };
    const Case cases[] = {
        {"both layers, several terrains",
         4,
         {terrain(2, 2, {1, 0, 1, kNoTile}, {kNoTile, 1, 2, 1}, {1, 2, 3, 4}), terrain(1, 1, {3}, {1}, {5}),
          terrain(1, 1, {2}, {3}, {6})},
         1,
         3,
         {0, 2, 3},
         {terrain(2, 2, {2, 0, 2, kNoTile}, {kNoTile, 2, 1, 2}, {1, 2, 3, 4}), terrain(1, 1, {2}, {2}, {5}),
          terrain(1, 1, {1}, {2}, {6})},
         2},
        // A lower tile replaced by a higher one that was used nowhere: the higher one moves down.
        {"the tile used instead was used nowhere",
         3,
         {terrain(2, 1, {0, 1}, {0, kNoTile}, {0, 0})},
         0,
         2,
         {1, 2},
         {terrain(2, 1, {1, 0}, {1, kNoTile}, {0, 0})},
         1},
        {"the tile replaced is used nowhere",
         3,
         {terrain(2, 1, {0, 2}, {kNoTile, 2}, {0, 0})},
         1,
         0,
         {0, 2},
         {terrain(2, 1, {0, 1}, {kNoTile, 1}, {0, 0})},
         0},
        {"neither is used",
         3,
         {terrain(1, 1, {2}, {kNoTile}, {0})},
         0,
         1,
         {2},
         {terrain(1, 1, {0}, {kNoTile}, {0})},
         -1},
        // Nothing moves, not even the tiles the bank holds unused.
        {"a tile replaced by itself",
         3,
         {terrain(2, 1, {0, 0}, {2, kNoTile}, {0, 0})},
         0,
         0,
         {0, 1, 2},
         {terrain(2, 1, {0, 0}, {2, kNoTile}, {0, 0})},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kp::KpDocument doc = documentOf(c.tiles, c.before);
        EXPECT_EQ(kp::replaceTileEverywhere(doc, c.from, c.to), c.toAfter);
        EXPECT_EQ(doc.tiles, patterns(c.keptPatterns));
        EXPECT_EQ(doc.terrains, c.after);
        EXPECT_FALSE(doc.modified) << "the caller sets the flag";
    }
}

TEST(TileReplace, OnlyTheLayersNamingTheTileAreWritten) {
    // Layers of 16 cells, too many to be held inline, so sharing shows in their blocks.
    const auto filled = [](kp::TileRef ground, kp::TileRef top) {
        kp::Terrain t = kp::Terrain::blank(4, 4);
        t.ground.assign(16, ground);
        t.top.assign(16, top);
        return t;
    };
    kp::KpDocument doc = documentOf(3, {filled(0, 2), filled(1, 0)});
    const kp::KpDocument before = doc;
    // No tile below 2 goes, so only the layer naming 2 is renumbered.
    kp::replaceTileEverywhere(doc, 2, 1);
    EXPECT_EQ(doc.tiles.size(), 2u);
    EXPECT_EQ(doc.terrains[0].ground.block(), before.terrains[0].ground.block());
    EXPECT_NE(doc.terrains[0].top.block(), before.terrains[0].top.block());
    EXPECT_EQ(doc.terrains[1].ground.block(), before.terrains[1].ground.block());
    EXPECT_EQ(doc.terrains[1].top.block(), before.terrains[1].top.block());
    EXPECT_EQ(doc.terrains[0].top, std::vector<kp::TileRef>(16, 1));
}
