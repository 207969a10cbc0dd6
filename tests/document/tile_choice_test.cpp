/*
 * Checks the weighted random pick of tiles and the attribute statistics taken over a document's
 * terrains. The pick is tested by drawing many times with a fixed seed and comparing the counts
 * with the expected shares. The statistics are compared with small terrains counted by hand, and
 * the table of most common attributes is then used to find the cells that depart from it.
 */
#include "document/tile_attributes.h"
#include "document/tile_choice.h"
#include "support/kp_bytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <set>

using kp::kNoTile;
using kptest::terrain;

TEST(WeightedTileChoice, EachTileComesUpByItsUsesPlusOne) {
    struct Case {
        const char* name;
        std::vector<std::int32_t> tiles;
        std::vector<std::int32_t> uses;
        // Each entry weighs its uses plus one, over the sum of all weights: uses 0, 3 and 6 weigh
        // 1, 4 and 7, which makes twelfths.
        std::map<std::int32_t, double> share; // the expected share of the picks of each tile
    };
    const Case cases[] = {
        {"a tile used nowhere still comes up",
         {4, 9, 2},
         {0, 3, 6},
         {{4, 1 / 12.0}, {9, 4 / 12.0}, {2, 7 / 12.0}}},
        {"none used: all alike", {0, 1}, {0, 0}, {{0, 0.5}, {1, 0.5}}},
        {"one tile", {7}, {100}, {{7, 1.0}}},
        {"a tile named twice counts twice", {3, 3, 5}, {1, 1, 1}, {{3, 2 / 3.0}, {5, 1 / 3.0}}},
        {"thousands of uses", {1, 2}, {99999, 0}, {{1, 100000 / 100001.0}, {2, 1 / 100001.0}}},
    };
    constexpr int kDraws = 60000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const kp::WeightedTileChoice choice(c.tiles, c.uses);
        std::mt19937 rng(12345);
        std::map<std::int32_t, int> counts;
        for (int i = 0; i < kDraws; ++i)
            ++counts[choice.pick(rng)];
        for (const auto& [tile, share] : c.share) {
            // Within five standard deviations of the binomial count.
            const double expected = share * kDraws;
            const double deviation = std::sqrt(kDraws * share * (1 - share));
            // The extra 1 leaves room where the deviation is 0, as with a single tile. For a share
            // of 1 / 100001 about 0.6 picks are expected and up to about 5.5 are accepted.
            EXPECT_NEAR(counts[tile], expected, 5 * deviation + 1) << "tile " << tile;
        }
        // Looking up counts[tile] above adds a zero entry for a tile that never came up, which
        // leaves this total unchanged.
        int total = 0;
        for (const auto& [tile, count] : counts) {
            EXPECT_TRUE(c.share.count(tile)) << "tile " << tile << " was never offered";
            total += count;
        }
        EXPECT_EQ(total, kDraws);
    }
    std::mt19937 rng(1);
    // With no tiles to choose from, the pick is -1.
    EXPECT_EQ(kp::WeightedTileChoice().pick(rng), -1);
}

TEST(WeightedTileChoice, TheSameSeedPicksTheSameTiles) {
    const std::vector<std::int32_t> tiles{0, 1, 2, 3}, uses{5, 0, 2, 9};
    const kp::WeightedTileChoice choice(tiles, uses);
    // The two generators take turns on one choice, so the picks match only if they depend on the
    // generator alone and not on earlier picks.
    std::mt19937 a(77), b(77);
    std::vector<std::int32_t> first, second;
    for (int i = 0; i < 200; ++i) {
        first.push_back(choice.pick(a));
        second.push_back(choice.pick(b));
    }
    EXPECT_EQ(first, second);
    // Guards against a choice that returns one tile every time, which would pass the comparison
    // above.
    EXPECT_GT(std::set<std::int32_t>(first.begin(), first.end()).size(), 1u);
}

TEST(TileAttributes, EachTileTakesItsMostCommonAttributeTheLowestOnATie) {
    kp::KpDocument doc;
    doc.tiles.resize(6);
    doc.terrains = {
        // Tile 0: 4 twice, 2 once. Tile 1: 7 and 3 once each (a tie). Tile 2 only on top.
        terrain(3, 2, {0, 0, 1, 1, 0, kNoTile}, {2, 2, 2, kNoTile, 5, 5}, {4, 2, 7, 3, 4, 9}),
        // Tile 3: 5 and 6 twice each over two terrains; tile 4 never named anywhere; 5 on top only.
        terrain(2, 2, {3, 3, 3, 3}, {kNoTile, kNoTile, kNoTile, kNoTile}, {6, 5, 5, 6}),
        terrain(1, 1, {kNoTile}, {5}, {30}),
    };
    EXPECT_EQ(kp::mostCommonAttributes(doc), (std::vector<std::int16_t>{4, 3, -1, 5, -1, -1}));
    // Counted over the top layer, tile 2 has 4, 2 and 7 once each and takes 2; tile 5 has 4, 9 and
    // 30 over two terrains and takes 4. Tiles that the layer never names get -1.
    EXPECT_EQ(kp::mostCommonAttributes(doc, &kp::Terrain::top),
              (std::vector<std::int16_t>{-1, -1, 2, -1, -1, 4}));
    EXPECT_TRUE(kp::mostCommonAttributes(kp::KpDocument{}).empty());
}

TEST(TileAttributes, OddCellsDifferFromTheirGroundTilesMostCommonAttribute) {
    kp::KpDocument doc;
    doc.tiles.resize(3);
    // Tile 0 is mostly 1, tile 1 mostly 0, tile 2 only on top.
    doc.terrains = {terrain(4, 2, {0, 0, 0, 1, 1, 1, kNoTile, 0}, {kNoTile, 2, 2, 2, kNoTile, kNoTile, 2, 2},
                            {1, 1, 2, 0, 0, 35, 8, 1})};
    const std::vector<std::int16_t> common = kp::mostCommonAttributes(doc);
    // Cell 2 has attribute 2 where tile 0 mostly has 1, and cell 5 has 35 where tile 1 mostly has
    // 0. Cell 6 has no ground tile, so its 8 isn't odd.
    EXPECT_EQ(kp::oddAttributeCells(doc.terrains[0], common), (std::vector<std::size_t>{2, 5}));

    // A table that knows fewer tiles than the terrain names finds nothing odd in their cells.
    EXPECT_EQ(kp::oddAttributeCells(doc.terrains[0], {1}), (std::vector<std::size_t>{2}));
}
