// The Tiles window's commands on cells: filling the selection, selecting the uses, painting strokes.

#include "tile_bank/tile_paint_tool.h"
#include "tile_bank/tile_painting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <string>

namespace {

using kp::SelectionMask;
using kp::Terrain;
using kp::TileLayer;
using kp::TileRef;

// A 4 x 3 terrain: ground 0 1 2 0 / 1 1 -1 0 / 2 0 0 1, top 3 everywhere but the first row.
Terrain sample() {
    Terrain t = Terrain::blank(4, 3);
    // Cells run row by row, so the -1 at index 6 is column 2 of row 1, the one cell without a
    // ground tile.
    const TileRef ground[] = {0, 1, 2, 0, 1, 1, -1, 0, 2, 0, 0, 1};
    for (std::size_t i = 0; i < t.cellCount(); ++i) {
        t.ground[i] = ground[i];
        // Indexes 0 to 3 are the first row of a terrain four cells wide.
        t.top[i] = i < 4 ? kp::kNoTile : 3;
    }
    return t;
}

// A layer as rows of numbers ('.' for no tile), joined by '/'.
std::string rows(const Terrain& t, TileLayer layer) {
    const auto& cells = layer == TileLayer::Ground ? t.ground : t.top;
    std::string out;
    for (int r = 0; r < t.height; ++r) {
        for (int c = 0; c < t.width; ++c) {
            const TileRef ref = cells[t.cellIndex(c, r)];
            // Numbers are joined without a separator, so the text is clear only for tiles 0 to 9,
            // and the terrains compared through it keep to those.
            out += ref < 0 ? std::string(".") : std::to_string(ref);
        }
        // The slash stands between rows, not after the last one, so expected texts end with a
        // cell.
        out += r + 1 < t.height ? "/" : "";
    }
    return out;
}

std::string marks(const SelectionMask& m) {
    std::string out;
    // maxRow() and maxColumn() are the last valid indexes, hence <= here where the terrain's
    // height and width take <.
    for (int r = 0; r <= m.maxRow(); ++r) {
        for (int c = 0; c <= m.maxColumn(); ++c)
            out += m.selected(c, r) ? '#' : '.';
        out += r < m.maxRow() ? "/" : "";
    }
    return out;
}

// The mask covers two cells in each of the first two rows. The other layer and the attributes are
// compared as well, since a fill must leave both as they were.
TEST(TilePainting, FillSetsTheChosenLayerOfSelectedCellsOnly) {
    struct Case {
        TileLayer layer;
        TileRef tile;
        std::string ground;
        std::string top;
    };
    // Filling with kNoTile clears cells like any other fill: ground row 0120 turns into 0..0.
    const Case cases[] = {
        {TileLayer::Ground, 5, "0550/1155/2001", "..../3333/3333"},
        {TileLayer::Top, 6, "0120/11.0/2001", ".66./3366/3333"},
        {TileLayer::Ground, kp::kNoTile, "0..0/11../2001", "..../3333/3333"},
    };
    for (const Case& c : cases) {
        Terrain t = sample();
        SelectionMask mask(4, 3);
        for (auto [col, row] : {std::pair{1, 0}, {2, 0}, {2, 1}, {3, 1}})
            mask.set(col, row, true);
        EXPECT_TRUE(kp::fillSelectedCells(t, mask, c.layer, c.tile));
        EXPECT_EQ(rows(t, TileLayer::Ground), c.ground);
        EXPECT_EQ(rows(t, TileLayer::Top), c.top);
        EXPECT_EQ(t.attributes, sample().attributes);
    }
}

TEST(TilePainting, FillWithNothingSelectedOrAMaskOfAnotherSizeChangesNothing) {
    // The two masks reach the same refusal by different ways: the 4 x 3 one fits but is emptied,
    // and the 3 x 3 one keeps a selected cell but does not fit the terrain.
    for (const SelectionMask& mask : {SelectionMask(4, 3), SelectionMask(3, 3)}) {
        Terrain t = sample();
        // The loop variable is const, so the mask is edited in a copy.
        SelectionMask m = mask;
        m.set(0, 0, true);
        if (m.fits(t))
            m.clear();
        EXPECT_FALSE(kp::fillSelectedCells(t, m, TileLayer::Ground, 5));
        EXPECT_EQ(t, sample());
    }
}

// The result is the number of cells that use the tile, not the size of the selection afterwards.
// Adding tile 1 finds 4 cells and leaves 6 selected, because the two from before stay.
TEST(TilePainting, SelectUsesReplacesOrAddsToTheSelection) {
    struct Case {
        TileLayer layer;
        TileRef tile;
        bool add;
        int found;
        std::string marks;
    };
    // The selection before holds cells (3, 0) and (2, 2).
    const Case cases[] = {
        {TileLayer::Ground, 0, false, 5, "#..#/...#/.##."},
        {TileLayer::Ground, 1, false, 4, ".#../##../...#"},
        {TileLayer::Ground, 1, true, 4, ".#.#/##../..##"},
        {TileLayer::Top, 3, false, 8, "..../####/####"},
        {TileLayer::Ground, 7, false, 0, "..../..../...."},
        {TileLayer::Ground, 7, true, 0, "...#/..../..#."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.marks);
        SelectionMask mask(4, 3);
        mask.set(3, 0, true);
        mask.set(2, 2, true);
        // A search that finds nothing still replaces the selection when add is false, which
        // empties it; with add it changes nothing.
        EXPECT_EQ(kp::selectTileUses(sample(), c.layer, c.tile, mask, c.add), c.found);
        EXPECT_EQ(marks(mask), c.marks);
    }
}

TEST(TilePainting, FirstTerrainUsingLooksInTheChosenLayer) {
    kp::KpDocument doc;
    doc.terrains = {Terrain::blank(2, 2), sample(), sample()};
    // Tells the third terrain from the second, which is otherwise equal, so that only a search for
    // top tile 9 gets past index 1.
    doc.terrains[2].top[0] = 9;
    EXPECT_EQ(kp::firstTerrainUsing(doc, TileLayer::Ground, 2), 1);
    EXPECT_EQ(kp::firstTerrainUsing(doc, TileLayer::Top, 3), 1);
    EXPECT_EQ(kp::firstTerrainUsing(doc, TileLayer::Top, 9), 2);
    // Tile 2 lies on the ground of both samples but on no top layer, so the answer is -1.
    EXPECT_EQ(kp::firstTerrainUsing(doc, TileLayer::Top, 2), -1);
}

struct Stroke {
    const char* name;
    TileLayer layer;
    TileRef tile;
    // Mouse buttons as bits: 1 is left, 2 is right, 3 is both. Left alone paints and any value
    // with the right button clears.
    int buttons;
    std::vector<std::pair<int, int>> cells; // the press, then each move
    std::string ground;
    std::string top;
    // Whether any drag of the stroke reported a change, which must stay false when the cells
    // already hold the tile.
    bool changed;
};

// The mouse may skip cells between two moves, so a drag covers the line from the last position to
// the new one. From (0, 0) to (3, 2) these are (0, 0), (1, 1), (2, 1) and (3, 2).
TEST(TilePainting, StrokesPaintEveryCellOnTheWay) {
    // The starting cell is listed twice because press() gets no terrain and paints nothing; the
    // first drag, to the same cell, paints it. Positions outside the terrain are legal and still
    // serve as the start of a line, so a stroke from (-2, 0) to (2, 0) paints cells 0 to 2.
    const Stroke strokes[] = {
        {"a click", TileLayer::Ground, 7, 1, {{1, 1}, {1, 1}}, "0120/17.0/2001", "..../3333/3333", true},
        {"a row, fast",
         TileLayer::Ground,
         7,
         1,
         {{0, 2}, {0, 2}, {3, 2}},
         "0120/11.0/7777",
         "..../3333/3333",
         true},
        {"a diagonal",
         TileLayer::Top,
         5,
         1,
         {{0, 0}, {0, 0}, {3, 2}},
         "0120/11.0/2001",
         "5.../3553/3335",
         true},
        {"right clears",
         TileLayer::Top,
         5,
         2,
         {{0, 1}, {0, 1}, {2, 1}},
         "0120/11.0/2001",
         "..../...3/3333",
         true},
        {"left with right clears",
         TileLayer::Ground,
         5,
         3,
         {{0, 0}, {0, 0}, {1, 0}},
         "..20/11.0/2001",
         "..../3333/3333",
         true},
        {"beside the terrain nothing",
         TileLayer::Ground,
         7,
         1,
         {{-2, 1}, {-2, 1}, {-1, 5}, {6, 5}, {6, -1}},
         "0120/11.0/2001",
         "..../3333/3333",
         false},
        {"from outside in",
         TileLayer::Ground,
         7,
         1,
         {{-2, 0}, {-2, 0}, {2, 0}},
         "7770/11.0/2001",
         "..../3333/3333",
         true},
        {"no tile to paint with",
         TileLayer::Ground,
         kp::kNoTile,
         1,
         {{0, 0}, {0, 0}, {3, 0}},
         "0120/11.0/2001",
         "..../3333/3333",
         false},
        {"the tile it already has",
         TileLayer::Top,
         3,
         1,
         {{0, 1}, {0, 1}, {3, 1}},
         "0120/11.0/2001",
         "..../3333/3333",
         false},
    };
    for (const Stroke& s : strokes) {
        SCOPED_TRACE(s.name);
        Terrain t = sample();
        kp::TilePaintStroke stroke;
        stroke.press(s.cells[0].first, s.cells[0].second, s.layer, s.tile);
        EXPECT_TRUE(stroke.active());
        bool changed = false;
        // Starts at 1, as entry 0 was the press. The results are gathered with |= so that a later
        // drag without effect does not hide an earlier change.
        for (std::size_t i = 1; i < s.cells.size(); ++i)
            changed |= stroke.drag(t, s.cells[i].first, s.cells[i].second, s.buttons);
        stroke.release();
        EXPECT_FALSE(stroke.active());
        EXPECT_EQ(changed, s.changed);
        EXPECT_EQ(rows(t, TileLayer::Ground), s.ground);
        EXPECT_EQ(rows(t, TileLayer::Top), s.top);
        // After the release a move paints nothing.
        EXPECT_FALSE(stroke.drag(t, 2, 2, 1));
    }
}

TEST(TilePainting, AStrokeWithVarietyPicksEachCellOnceWeightedByUses) {
    // Tiles 4, 5 and 6 used 0, 2 and 5 times: weights 1, 3 and 6.
    const std::vector<std::int32_t> tiles{4, 5, 6}, uses{0, 2, 5};
    // A fixed seed gives the same sequence of numbers on each run, so the statistical check below
    // does not fail now and then.
    std::mt19937 generator(2024);
    std::map<TileRef, int> counts;
    int cells = 0;
    for (int round = 0; round < 40; ++round) {
        Terrain t = Terrain::blank(50, 4);
        kp::TilePaintStroke stroke;
        // The press comes first because it starts a stroke with a single tile; the variety is then
        // added to that stroke.
        stroke.press(0, 0, TileLayer::Ground, 5);
        stroke.paintWithVariety(kp::WeightedTileChoice(tiles, uses), generator);
        // Along the first row and back: the way back finds every cell painted already.
        EXPECT_TRUE(stroke.drag(t, 49, 0, 1));
        // Kept as a copy, to be compared after the way back. If cells were picked anew on each
        // pass, many of the 50 would change.
        const std::vector<TileRef> there(t.ground.begin(), t.ground.begin() + 50);
        EXPECT_FALSE(stroke.drag(t, 0, 0, 1));
        EXPECT_EQ(std::vector<TileRef>(t.ground.begin(), t.ground.begin() + 50), there);
        for (TileRef tile : there)
            ++counts[tile];
        // Each round adds the 50 cells of one row, 2000 in all.
        cells += 50;
        // Other rows and the top layer are untouched.
        EXPECT_TRUE(
            std::all_of(t.ground.begin() + 50, t.ground.end(), [](TileRef r) { return r == kp::kNoTile; }));
        EXPECT_TRUE(std::all_of(t.top.begin(), t.top.end(), [](TileRef r) { return r == kp::kNoTile; }));
    }
    // All three tiles must turn up, also tile 4, whose use count is 0: a weight is the use count
    // plus 1.
    ASSERT_EQ(counts.size(), 3u);
    for (const auto& [tile, weight] : {std::pair<TileRef, double>{4, 0.1}, {5, 0.3}, {6, 0.6}}) {
        // Mean and standard deviation of a binomial count. For tile 4 these are 0.1 * 2000 = 200
        // and about 13.4, so the allowed distance of five deviations is about 67.
        const double expected = weight * cells, deviation = std::sqrt(cells * weight * (1 - weight));
        EXPECT_NEAR(counts[tile], expected, 5 * deviation) << "tile " << tile;
    }

    // Clearing with another button is not random, and a new stroke starts with one tile again.
    Terrain t = Terrain::blank(3, 1);
    kp::TilePaintStroke stroke;
    stroke.press(0, 0, TileLayer::Top, 4);
    stroke.paintWithVariety(kp::WeightedTileChoice(tiles, uses), generator);
    stroke.drag(t, 2, 0, 1);
    // A new press drops the variety of the stroke before it, so the next drag paints plain tile 2.
    stroke.press(0, 0, TileLayer::Top, 2);
    stroke.drag(t, 1, 0, 1);
    // Only the first two cells are compared; the third still holds a random pick from the earlier
    // stroke.
    EXPECT_EQ(rows(t, TileLayer::Top).substr(0, 2), "22");
    stroke.press(1, 0, TileLayer::Top, 2);
    stroke.paintWithVariety(kp::WeightedTileChoice(tiles, uses), generator);
    // Button 2 clears cells 1 and 2 although a variety is set, which leaves the 2 in the first
    // cell.
    stroke.drag(t, 2, 0, 2);
    EXPECT_EQ(rows(t, TileLayer::Top), "2..");
}

TEST(TilePainting, PaintingSetsTheAttributeTheTileHasMostOften) {
    // Tile 0 mostly 7, tile 1 used nowhere (-1), tile 2 mostly 0.
    const std::vector<std::int16_t> common{7, -1, 0};
    const struct {
        const char* name;
        TileRef tile;
        int buttons;
        bool withAttributes;
        std::vector<std::uint8_t> attributes;
        bool changed;
    } cases[] = {
        {"a tile with an attribute", 0, 1, true, {7, 7, 7}, true},
        {"a tile used nowhere leaves the attribute alone", 1, 1, true, {3, 7, 0}, true},
        {"attribute 0 is an attribute", 2, 1, true, {0, 0, 0}, true},
        {"clearing leaves the attribute alone", 0, 2, true, {3, 7, 0}, false},
        {"without the check box", 0, 1, false, {3, 7, 0}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Terrain t = Terrain::blank(3, 1);
        t.attributes = std::vector<std::uint8_t>{3, 7, 0};
        kp::TilePaintStroke stroke;
        stroke.press(0, 0, TileLayer::Ground, c.tile);
        // Attributes are opt-in for a stroke: without this call it writes tiles only.
        if (c.withAttributes)
            stroke.setAttributesFrom(common);
        EXPECT_EQ(stroke.drag(t, 2, 0, c.buttons), c.changed);
        EXPECT_EQ(t.attributes, c.attributes);
    }
    // A cell that already shows the tile still takes the tile's attribute.
    Terrain t = Terrain::blank(1, 1);
    // The tile is already in place, so the change that drag() reports can only come from the
    // attribute going from 0 to 7.
    t.ground[0] = 0;
    kp::TilePaintStroke stroke;
    stroke.press(0, 0, TileLayer::Ground, 0);
    stroke.setAttributesFrom(common);
    EXPECT_TRUE(stroke.drag(t, 0, 0, 1));
    EXPECT_EQ(t.attributes[0], 7);
}

TEST(TilePainting, TheStatusNamesTheTilesAStrokePaintsWith) {
    EXPECT_EQ(kp::TilePaintTool::statusText({TileLayer::Ground, 4}),
              "Painting cells with tile 4 on the ground layer");
    EXPECT_EQ(kp::TilePaintTool::statusText({TileLayer::Top, kp::kNoTile}),
              "Painting cells with no tile on the top layer");
    // The choice names tile 3 by itself, but once a variety is set the text lists the tiles of the
    // variety instead.
    kp::TileChoice several(TileLayer::Top, 3);
    // Use counts of zero are enough for a variety, since each tile still weighs 1.
    const std::vector<std::int32_t> tiles{3, 8, 12}, uses{0, 0, 0};
    several.variety = kp::WeightedTileChoice(tiles, uses);
    EXPECT_EQ(kp::TilePaintTool::statusText(several), "Painting cells with tiles 3, 8, 12 on the top layer");
}

} // namespace
