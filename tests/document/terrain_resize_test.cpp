/*
 * Checks resizing from a single offset up to whole saved documents. The small tests pin the anchor
 * arithmetic and the anchor names; the larger ones read a document from built bytes, resize a
 * terrain, encode the result and compare it byte for byte with a file built from the expected
 * terrain. Refused sizes go the same way and must save as the bytes they came from.
 */
#include "document/kp_reader.h"
#include "document/kp_writer.h"
#include "document/terrain_resize.h"
#include "support/kp_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using kp::kNoTile;
using kp::ResizeAnchor;
using kptest::FileSpec;
using kptest::patternTile;
using kptest::terrain;

namespace {

// Stands for a cell without a tile in the grids below. Cells gained by growing get it in both
// layers, with attribute 0.
constexpr kp::TileRef N = kNoTile;

} // namespace

TEST(TerrainResize, TheOldCellsStartWhereTheAnchorSays) {
    struct Case {
        // The offset is (newSize - oldSize) * side / 2 in integer division, where side 0 keeps the
        // near edge, 1 the middle and 2 the far edge: 5 -> 2 at side 1 gives -3 / 2 = -1. A
        // negative offset cuts that many leading cells.
        int oldSize, newSize, side, offset;
    };
    const Case cases[] =
        {
            {2, 5, 0, 0},     {2, 5, 1, 1},      {2, 5, 2, 3},
            {3, 2, 0, 0},     {3, 2, 1, 0}, // -1 / 2 rounds toward zero
            {3, 2, 2, -1},    {5, 2, 1, -1},     {4, 4, 1, 0},
            {1, 255, 1, 127}, {255, 1, 1, -127}, {255, 1, 2, -254},
        };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.oldSize) + " -> " + std::to_string(c.newSize) + " side " +
                     std::to_string(c.side));
        EXPECT_EQ(kp::anchorOffset(c.oldSize, c.newSize, c.side), c.offset);
    }
}

TEST(TerrainResize, AnchorsNamedAsKptoolTakesThem) {
    const char* names[] = {"nw", "n", "ne", "w", "c", "e", "sw", "s", "se"};
    // The index doubles as the enum value, so the anchors must stay numbered row by row from
    // north-west to south-east.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(kp::resizeAnchorNamed(names[i]), ResizeAnchor(i));
    EXPECT_EQ(kp::resizeAnchorNamed("center"), std::nullopt);
    EXPECT_EQ(kp::resizeAnchorNamed(""), std::nullopt);
}

// A 2 x 2 terrain (tiles 0 1 over 2 3, attributes 1 2 over 3 4) grown to 4 x 3 and cut to 1 x 1, by
// each anchor; the saved file against what the rule gives.
TEST(TerrainResize, EachAnchorKeepsTheCellsInPlaceAndSavesAsTheRuleGives) {
    struct Case {
        ResizeAnchor anchor;
        std::vector<kp::TileRef> grown; // ground of the 4 x 3 result; top is the same with N for tile 3
        std::vector<std::uint8_t> grownAttributes;
        kp::TileRef cut; // the one cell of the 1 x 1 result
    };
    // Going from 2 to 4 columns puts the middle anchor at 1, but 2 to 3 rows gives 1 / 2 = 0, so
    // Centre fills the same grid as North, and West the same as NorthWest.
    const Case cases[] = {
        {ResizeAnchor::NorthWest,
         {0, 1, N, N, 2, 3, N, N, N, N, N, N},
         {1, 2, 0, 0, 3, 4, 0, 0, 0, 0, 0, 0},
         0},
        {ResizeAnchor::North, {N, 0, 1, N, N, 2, 3, N, N, N, N, N}, {0, 1, 2, 0, 0, 3, 4, 0, 0, 0, 0, 0}, 0},
        {ResizeAnchor::NorthEast,
         {N, N, 0, 1, N, N, 2, 3, N, N, N, N},
         {0, 0, 1, 2, 0, 0, 3, 4, 0, 0, 0, 0},
         1},
        {ResizeAnchor::West, {0, 1, N, N, 2, 3, N, N, N, N, N, N}, {1, 2, 0, 0, 3, 4, 0, 0, 0, 0, 0, 0}, 0},
        {ResizeAnchor::Centre, {N, 0, 1, N, N, 2, 3, N, N, N, N, N}, {0, 1, 2, 0, 0, 3, 4, 0, 0, 0, 0, 0}, 0},
        {ResizeAnchor::East, {N, N, 0, 1, N, N, 2, 3, N, N, N, N}, {0, 0, 1, 2, 0, 0, 3, 4, 0, 0, 0, 0}, 1},
        {ResizeAnchor::SouthWest,
         {N, N, N, N, 0, 1, N, N, 2, 3, N, N},
         {0, 0, 0, 0, 1, 2, 0, 0, 3, 4, 0, 0},
         2},
        {ResizeAnchor::South, {N, N, N, N, N, 0, 1, N, N, 2, 3, N}, {0, 0, 0, 0, 0, 1, 2, 0, 0, 3, 4, 0}, 2},
        {ResizeAnchor::SouthEast,
         {N, N, N, N, N, N, 0, 1, N, N, 2, 3},
         {0, 0, 0, 0, 0, 0, 1, 2, 0, 0, 3, 4},
         3},
    };
    FileSpec before;
    before.tiles = {patternTile(0), patternTile(1), patternTile(2), patternTile(3)};
    // Tile 3 is missing from the top layer, so the layers differ and swapping them would show in
    // the saved bytes.
    before.terrains = {terrain(2, 2, {0, 1, 2, 3}, {0, 1, 2, N}, {1, 2, 3, 4})};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.anchor));
        kp::KpDocument doc;
        ASSERT_TRUE(kp::readKp(kptest::brixFile(before), doc).ok());
        ASSERT_TRUE(kp::resizeTerrain(doc, 0, {4, 3, c.anchor}));
        std::vector<kp::TileRef> top = c.grown;
        std::replace(top.begin(), top.end(), kp::TileRef(3), N);
        FileSpec grown = before;
        grown.terrains = {terrain(4, 3, c.grown, top, c.grownAttributes)};
        std::vector<std::uint8_t> saved;
        ASSERT_TRUE(kp::encodeKp(doc, saved).ok());
        EXPECT_EQ(saved, kptest::brixFile(grown));

        // Cut down to one cell, the tiles no cell names any more are dropped.
        ASSERT_TRUE(kp::readKp(kptest::brixFile(before), doc).ok());
        ASSERT_TRUE(kp::resizeTerrain(doc, 0, {1, 1, c.anchor}));
        FileSpec cut = before;
        cut.tiles = {patternTile(c.cut)};
        // The kept tile is alone in the bank, so it is renumbered to 0. SouthEast keeps old tile
        // 3: ground 0, no tile on top, attribute 3 + 1 = 4.
        cut.terrains = {terrain(1, 1, {0}, {c.cut == 3 ? N : kp::TileRef(0)}, {std::uint8_t(c.cut + 1)})};
        ASSERT_TRUE(kp::encodeKp(doc, saved).ok());
        EXPECT_EQ(saved, kptest::brixFile(cut));
    }
}

TEST(TerrainResize, OutOfRangeOrUnchangedSizesChangeNothing) {
    FileSpec before;
    before.tiles = {patternTile(0), patternTile(1)};
    before.terrains = {terrain(2, 1, {0, 1}, {N, N}, {0, 0})};
    // Sides must lie in 1 to 255 and the index must name the one terrain, number 0. The last case
    // asks for the size the terrain already has, which counts as no change even with another
    // anchor.
    const std::pair<int, kp::TerrainSize> cases[] = {
        {0, {0, 1, ResizeAnchor::NorthWest}},  {0, {1, 256, ResizeAnchor::NorthWest}},
        {0, {256, 1, ResizeAnchor::Centre}},   {1, {2, 2, ResizeAnchor::NorthWest}},
        {-1, {2, 2, ResizeAnchor::NorthWest}}, {0, {2, 1, ResizeAnchor::SouthEast}},
    };
    for (const auto& [index, size] : cases) {
        SCOPED_TRACE(std::to_string(index) + ": " + std::to_string(size.width) + " x " +
                     std::to_string(size.height));
        kp::KpDocument doc;
        ASSERT_TRUE(kp::readKp(kptest::brixFile(before), doc).ok());
        EXPECT_FALSE(kp::resizeTerrain(doc, index, size));
        EXPECT_FALSE(doc.modified);
        std::vector<std::uint8_t> saved;
        ASSERT_TRUE(kp::encodeKp(doc, saved).ok());
        EXPECT_EQ(saved, kptest::brixFile(before));
    }
}

TEST(TerrainResize, TheLargestSizeHoldsTheOldCellsAtTheAnchor) {
    const kp::Terrain old = terrain(1, 1, {5}, {6}, {7});
    const kp::Terrain big = kp::resizedTerrain(old, 255, 255, ResizeAnchor::Centre);
    ASSERT_TRUE(big.isWellFormed());
    EXPECT_EQ(big.cellCount(), 65025u);
    // The centre offset is (255 - 1) / 2 = 127 both ways. One of the 255 * 255 = 65025 cells is
    // the old one, which leaves 65024 without a ground tile.
    const std::size_t middle = big.cellIndex(127, 127);
    EXPECT_EQ(big.ground[middle], 5);
    EXPECT_EQ(big.top[middle], 6);
    EXPECT_EQ(big.attributes[middle], 7);
    EXPECT_EQ(std::count(big.ground.begin(), big.ground.end(), N), 65024);
}
