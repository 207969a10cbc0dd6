/*
 * Checks flips and turns on three levels: the pixels of one tile, the cells of one terrain, and a
 * terrain inside a document, where turned pictures must be found in the tile bank or added to it.
 * The document tests compare saved bytes with files built by hand, or the pictures shown after
 * enough turns to come back to the start. The rest cover the names, a full bank and a missing
 * terrain, where a refusal must leave the document as it was.
 */
#include "document/kp_reader.h"
#include "document/kp_writer.h"
#include "document/terrain_transform.h"
#include "support/kp_bytes.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using kp::CellTransform;
using kp::kNoTile;
using kptest::FileSpec;
using kptest::patternTile;
using kptest::terrain;

namespace {

// The name test and the whole-terrain test loop over this list, so a transform missing here goes
// unchecked by both.
constexpr CellTransform kAll[] = {CellTransform::FlipHorizontal, CellTransform::FlipVertical,
                                  CellTransform::RotateClockwise, CellTransform::RotateCounterClockwise,
                                  CellTransform::Rotate180};

// A tile of one colour looks the same after every flip or turn, so transforming it finds the tile
// itself in the bank and adds nothing.
kp::Tile uniformTile(std::uint8_t colour) {
    kp::Tile t;
    t.fill(colour);
    return t;
}

// The bytes each cell shows in each layer, cell by cell in order; empty for no tile.
std::vector<std::vector<std::uint8_t>> shownTiles(const kp::KpDocument& doc, const kp::Terrain& t) {
    // Holds two entries for each cell, ground before top. Comparing pictures instead of tile
    // numbers lets two documents match even when their banks are ordered differently.
    std::vector<std::vector<std::uint8_t>> shown;
    for (std::size_t c = 0; c < t.cellCount(); ++c)
        for (const kp::TileRef ref : {t.ground[c], t.top[c]}) {
            if (ref == kNoTile)
                shown.emplace_back();
            else
                shown.emplace_back(doc.tiles[std::size_t(ref)].begin(), doc.tiles[std::size_t(ref)].end());
        }
    return shown;
}

} // namespace

// Two marked pixels, (1, 0) and (0, 2) of the picture, and where each transform takes them.
TEST(TerrainTransform, TilePicturesTurnAsTheyAreSeen) {
    struct Case {
        CellTransform transform;
        // Where pixel (1, 0) lands, then where (0, 2) lands. A clockwise turn takes (x, y) to (31
        // - y, x), so they go to (31, 1) and (29, 0).
        int x1, y1, x2, y2;
    };
    const Case cases[] = {
        {CellTransform::FlipHorizontal, 30, 0, 31, 2},  {CellTransform::FlipVertical, 1, 31, 0, 29},
        {CellTransform::RotateClockwise, 31, 1, 29, 0}, {CellTransform::RotateCounterClockwise, 0, 30, 2, 31},
        {CellTransform::Rotate180, 30, 31, 31, 29},
    };
    for (const bool topDown : {true, false}) {
        // Stored row of picture row y.
        const auto at = [topDown](int x, int y) { return std::size_t((topDown ? y : 31 - y) * 32 + x); };
        // The marks have different colours, so a transform that swapped them would fail. Stored
        // bottom up, pixel (1, 0) is byte 31 * 32 + 1 = 993, while top down it is byte 1; the
        // expected picture goes through the same mapping.
        kp::Tile tile{};
        tile[at(1, 0)] = 5;
        tile[at(0, 2)] = 9;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kp::cellTransformName(c.transform)) +
                         (topDown ? " top down" : " bottom up"));
            kp::Tile expected{};
            expected[at(c.x1, c.y1)] = 5;
            expected[at(c.x2, c.y2)] = 9;
            EXPECT_EQ(kp::transformTile(tile, c.transform, topDown), expected);
        }
    }
}

TEST(TerrainTransform, CellsMoveWithTheirTilesAndAttributes) {
    struct Case {
        CellTransform transform;
        int width, height;
        std::vector<std::uint8_t> order; // which old cell lands on each new one
    };
    // The old terrain is 3 x 2: cells 0 1 2 over 3 4 5.
    const Case cases[] = {
        {CellTransform::FlipHorizontal, 3, 2, {2, 1, 0, 5, 4, 3}},
        {CellTransform::FlipVertical, 3, 2, {3, 4, 5, 0, 1, 2}},
        {CellTransform::RotateClockwise, 2, 3, {3, 0, 4, 1, 5, 2}},
        {CellTransform::RotateCounterClockwise, 2, 3, {2, 5, 1, 4, 0, 3}},
        {CellTransform::Rotate180, 3, 2, {5, 4, 3, 2, 1, 0}},
    };
    // Ground is 10 + k, top is 20 + k and the attribute is k for cell k, so each value tells which
    // cell it came from. Cell 1 has no top tile, to show that an empty place moves along with its
    // cell.
    const kp::Terrain old =
        terrain(3, 2, {10, 11, 12, 13, 14, 15}, {20, kNoTile, 22, 23, 24, 25}, {0, 1, 2, 3, 4, 5});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(kp::cellTransformName(c.transform)));
        std::vector<kp::TileRef> ground, top;
        for (const std::uint8_t k : c.order) {
            ground.push_back(old.ground[k]);
            top.push_back(old.top[k]);
        }
        // Since old cell k has attribute k, the order list is also the expected attribute layer.
        // Tile numbers arrive unchanged: transformCells only moves cells, and turning the pictures
        // is left to transformTerrain.
        EXPECT_EQ(kp::transformCells(old, c.transform), terrain(c.width, c.height, ground, top, c.order));
    }
}

TEST(TerrainTransform, NamesRoundTrip) {
    for (const CellTransform t : kAll)
        EXPECT_EQ(kp::cellTransformNamed(kp::cellTransformName(t)), t);
    // A word that doesn't say which rotation is meant and a name in upper case both give no
    // transform.
    EXPECT_EQ(kp::cellTransformNamed("rotate"), std::nullopt);
    EXPECT_EQ(kp::cellTransformNamed("FLIP-H"), std::nullopt);
}

// Saved bytes against the rule: the lowest equal tile when there is one, else new tiles appended in the
// order the turned cells are visited, then the unused tiles dropped.
TEST(TerrainTransform, WholeTerrainsSaveAsTheRuleGives) {
    // The solid tiles s0 and s1 survive every transform unchanged. The expected files below also
    // need a and b to change under each one and never to turn into each other, or fewer tiles
    // would be appended.
    const kp::Tile s0 = uniformTile(3), s1 = uniformTile(4);
    const kp::Tile a = patternTile(1), b = patternTile(2);
    for (const bool topDown : {true, false})
        for (const CellTransform t : kAll) {
            const bool quarter = kp::swapsSides(t);
            const auto turned = [&](const kp::Tile& tile) { return kp::transformTile(tile, t, topDown); };
            // A 2 x 1 terrain; a quarter turn makes it 1 x 2, and the cells come in reverse order after a
            // horizontal flip, a half turn or a counter-clockwise quarter turn.
            const bool reversed = t == CellTransform::FlipHorizontal || t == CellTransform::Rotate180 ||
                                  t == CellTransform::RotateCounterClockwise;
            const int w = quarter ? 1 : 2, h = quarter ? 2 : 1;
            // Takes the values of the old left and right cell and returns them in the order of the
            // new cells. A counter-clockwise turn brings the right cell to the top, so two(0, 1)
            // gives 1, 0.
            const auto two = [&](auto first, auto second) {
                return reversed ? std::vector{second, first} : std::vector{first, second};
            };
            struct Case {
                const char* name;
                FileSpec before;
                FileSpec after;
            };
            FileSpec base;
            // A negative bitmap height means that the rows are stored top down, so the sign has to
            // agree with the topDown passed to transformTile.
            base.height = topDown ? -32 : 32;
            const auto fileOf = [&](std::vector<kp::Tile> tiles, std::vector<kp::Terrain> terrains) {
                FileSpec s = base;
                s.tiles = std::move(tiles);
                s.terrains = std::move(terrains);
                return s;
            };
            // In the second case without reversal, the ground of cell 0 appends turned(a) as tile
            // 2, its top appends turned(b) as 3, and cell 1 reuses 3; dropping tiles 0 and 1
            // renumbers these to 0 and 1. In the third, turned(a) equals tiles 1 and 3, so 1 is
            // chosen and becomes 0 once a is gone. The duplicate stays, because equal tiles are
            // not merged.
            const Case cases[] = {
                {"symmetric tiles are reused, an empty cell stays empty",
                 fileOf({s0, s1}, {terrain(2, 1, {0, 1}, {kNoTile, 0}, {7, 8})}),
                 fileOf({s0, s1},
                      {terrain(w, h, two(kp::TileRef(0), kp::TileRef(1)), two(kNoTile, kp::TileRef(0)),
                               two(std::uint8_t(7), std::uint8_t(8)))})},
                // Visited after the turn: the first cell's ground, its top, then the second cell's.
                {"asymmetric tiles are appended in visiting order and the old ones dropped",
                 fileOf({a, b}, {terrain(2, 1, {0, 1}, {1, kNoTile}, {7, 8})}),
                 reversed ? fileOf({turned(b), turned(a)}, {terrain(w, h, {0, 1}, {kNoTile, 0}, {8, 7})})
                          : fileOf({turned(a), turned(b)}, {terrain(w, h, {0, 1}, {1, kNoTile}, {7, 8})})},
                {"a turned tile equal to other tiles names the lowest of them",
                 fileOf({a, turned(a), b, turned(a)},
                      {terrain(1, 1, {0}, {kNoTile}, {1}), terrain(3, 1, {1, 3, 2}, {2, 2, 2}, {0, 0, 0})}),
                 fileOf({turned(a), b, turned(a)},
                      {terrain(1, 1, {0}, {kNoTile}, {1}), terrain(3, 1, {0, 2, 1}, {1, 1, 1}, {0, 0, 0})})},
                {"a tile another terrain uses stays where it is",
                 fileOf({a, b}, {terrain(1, 1, {0}, {kNoTile}, {1}), terrain(1, 1, {0}, {1}, {2})}),
                 fileOf({a, b, turned(a)}, {terrain(1, 1, {2}, {kNoTile}, {1}), terrain(1, 1, {0}, {1}, {2})})},
            };
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(c.name) + ", " + std::string(kp::cellTransformName(t)) +
                             (topDown ? ", top down" : ", bottom up"));
                kp::KpDocument doc;
                ASSERT_TRUE(kp::readKp(kptest::brixFile(c.before), doc).ok());
                ASSERT_EQ(doc.tiles.size(), c.before.tiles.size()) << "every fixture tile is in use";
                // Terrain 0 is the one turned. A second terrain, where there is one, keeps its
                // cells and only has its tile numbers adjusted to the compacted bank.
                const kp::TransformResult result = kp::transformTerrain(doc, 0, t);
                EXPECT_EQ(result.status, kp::TransformStatus::Done);
                // The count is that of the bank after unused tiles are dropped, not of its size
                // while tiles are being appended: two in the second case, although a, b and both
                // turned tiles make four.
                EXPECT_EQ(result.tilesNeeded, int(c.after.tiles.size()));
                std::vector<std::uint8_t> saved;
                ASSERT_TRUE(kp::encodeKp(doc, saved).ok());
                EXPECT_EQ(saved, kptest::brixFile(c.after));
            }
        }
}

TEST(TerrainTransform, TurningBackGivesThePicturesAgain) {
    struct Case {
        CellTransform transform;
        // The number of applications that brings the terrain back to its start: four quarter
        // turns, or two of a flip or half turn.
        int times;
    };
    const Case cases[] = {{CellTransform::RotateClockwise, 4},
                          {CellTransform::RotateCounterClockwise, 4},
                          {CellTransform::Rotate180, 2},
                          {CellTransform::FlipHorizontal, 2},
                          {CellTransform::FlipVertical, 2}};
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
        // A fixed seed repeats the run on one platform. Other standard libraries may map the same
        // numbers to other references through uniform_int_distribution, so the checks must hold
        // for whatever document comes out.
        std::mt19937 rng(seed);
        kp::KpDocument doc;
        doc.bitmapInfo.header.height = seed % 2 ? -32 : 32;
        const int count = 1 + int(rng() % 30);
        // Every third tile is solid and the rest are drawn from 50 patterns, so the bank can hold
        // both tiles that need no turned copy and equal tiles under different numbers.
        for (int i = 0; i < count; ++i)
            doc.tiles.push_back(i % 3 == 0 ? uniformTile(std::uint8_t(i)) : patternTile(int(rng() % 50)));
        // The range starts at -1 so that cells without a tile come up too.
        std::uniform_int_distribution<int> ref(-1, count - 1);
        for (int k = 0; k < 2; ++k) {
            kp::Terrain t = kp::Terrain::blank(1 + int(rng() % 7), 1 + int(rng() % 7));
            for (std::size_t c = 0; c < t.cellCount(); ++c) {
                t.ground[c] = kp::TileRef(ref(rng));
                t.top[c] = kp::TileRef(ref(rng));
                t.attributes[c] = std::uint8_t(rng() % 36);
            }
            doc.terrains.push_back(std::move(t));
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(seed) + " " + std::string(kp::cellTransformName(c.transform)));
            kp::KpDocument work = doc;
            for (int i = 0; i < c.times; ++i)
                ASSERT_EQ(kp::transformTerrain(work, 1, c.transform).status, kp::TransformStatus::Done);
            // Only terrain 1 was turned, but terrain 0 is checked as well, since dropping unused
            // tiles can renumber its references. Its pictures and attributes must stay the same.
            for (int k = 0; k < 2; ++k) {
                EXPECT_EQ(shownTiles(work, work.terrains[std::size_t(k)]),
                          shownTiles(doc, doc.terrains[std::size_t(k)]));
                EXPECT_EQ(work.terrains[std::size_t(k)].attributes, doc.terrains[std::size_t(k)].attributes);
            }
        }
    }
}

// A bank one or two tiles short of full, every tile kept by another terrain: one new tile fits, two are
// refused and change nothing.
TEST(TerrainTransform, TheTileLimitRefusesAndChangesNothing) {
    struct Case {
        int newTiles;
        kp::TransformStatus status;
        int needed;
    };
    const Case cases[] = {{1, kp::TransformStatus::Done, kp::kMaxTileCount},
                          {2, kp::TransformStatus::TooManyTiles, kp::kMaxTileCount + 1}};
    constexpr int kTiles = kp::kMaxTileCount - 1;
    kp::KpDocument doc;
    doc.bitmapInfo.header.height = -32;
    int next = 0;
    // The running number lives outside the callback, so it carries on if the bank is filled in
    // more than one run.
    doc.tiles.appendFilled(kTiles, [&next](kp::Tile* first, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i, ++next) {
            first[i] = patternTile(0);
            // The low and high byte of the number make the tiles differ from one another: tile 258
            // starts with 2, 1.
            first[i][0] = std::uint8_t(next);
            first[i][1] = std::uint8_t(next >> 8);
        }
    });
    // Has 255 * 129 = 32895 cells, which must be at least kTiles, so that c % kTiles names every
    // tile. A tile named by no cell would be dropped and make room for the second new one.
    kp::Terrain keeper = kp::Terrain::blank(255, 129);
    for (std::size_t c = 0; c < keeper.cellCount(); ++c)
        keeper.ground[c] = kp::TileRef(c % kTiles);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.newTiles);
        kp::KpDocument work = doc;
        // Two cells with tile 0 share one turned tile, which fills the last place in the bank.
        // Tiles 0 and 1 need one each, which is one too many.
        work.terrains = {c.newTiles == 1 ? terrain(2, 1, {0, 0}, {kNoTile, kNoTile}, {1, 2})
                                         : terrain(2, 1, {0, 1}, {kNoTile, kNoTile}, {1, 2}),
                         keeper};
        work.modified = false;
        const kp::KpDocument before = work; // shares the bank's chunks, so comparing is cheap
        const kp::TransformResult result = kp::transformTerrain(work, 0, CellTransform::FlipVertical);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.tilesNeeded, c.needed);
        if (c.status == kp::TransformStatus::Done) {
            EXPECT_EQ(work.tileCount(), kp::kMaxTileCount);
            EXPECT_EQ(work.tiles.back(), kp::transformTile(doc.tiles[0], CellTransform::FlipVertical, true));
            // The keeper holds every old tile, so nothing is dropped or renumbered and the new
            // tile keeps the number it was appended under, kTiles.
            EXPECT_EQ(work.terrains[0].ground, std::vector<kp::TileRef>({kTiles, kTiles}));
        } else {
            EXPECT_TRUE(work.tiles == before.tiles);
            EXPECT_EQ(work.terrains, before.terrains);
            EXPECT_FALSE(work.modified);
        }
    }
}

TEST(TerrainTransform, NoTerrainChangesNothing) {
    // The document has no terrains, so index 0 is out of range just as -1 and 1 are.
    kp::KpDocument doc;
    for (const int index : {-1, 0, 1})
        EXPECT_EQ(kp::transformTerrain(doc, index, CellTransform::Rotate180).status,
                  kp::TransformStatus::NoTerrain);
    EXPECT_FALSE(doc.modified);
}
