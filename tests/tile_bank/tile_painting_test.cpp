// The Tiles window's commands on cells: filling the selection, selecting the uses, painting strokes.

#include "tile_bank/tile_painting.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using kp::SelectionMask;
using kp::Terrain;
using kp::TileLayer;
using kp::TileRef;

// A 4 x 3 terrain: ground 0 1 2 0 / 1 1 -1 0 / 2 0 0 1, top 3 everywhere but the first row.
Terrain sample() {
    Terrain t = Terrain::blank(4, 3);
    const TileRef ground[] = {0, 1, 2, 0, 1, 1, -1, 0, 2, 0, 0, 1};
    for (std::size_t i = 0; i < t.cellCount(); ++i) {
        t.ground[i] = ground[i];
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
            out += ref < 0 ? std::string(".") : std::to_string(ref);
        }
        out += r + 1 < t.height ? "/" : "";
    }
    return out;
}

std::string marks(const SelectionMask& m) {
    std::string out;
    for (int r = 0; r <= m.maxRow(); ++r) {
        for (int c = 0; c <= m.maxColumn(); ++c)
            out += m.selected(c, r) ? '#' : '.';
        out += r < m.maxRow() ? "/" : "";
    }
    return out;
}

TEST(TilePainting, FillSetsTheChosenLayerOfSelectedCellsOnly) {
    struct Case {
        TileLayer layer;
        TileRef tile;
        std::string ground;
        std::string top;
    };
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
    for (const SelectionMask& mask : {SelectionMask(4, 3), SelectionMask(3, 3)}) {
        Terrain t = sample();
        SelectionMask m = mask;
        m.set(0, 0, true);
        if (m.fits(t))
            m.clear();
        EXPECT_FALSE(kp::fillSelectedCells(t, m, TileLayer::Ground, 5));
        EXPECT_EQ(t, sample());
    }
}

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
        EXPECT_EQ(kp::selectTileUses(sample(), c.layer, c.tile, mask, c.add), c.found);
        EXPECT_EQ(marks(mask), c.marks);
    }
}

TEST(TilePainting, FirstTerrainUsingLooksInTheChosenLayer) {
    kp::KpDocument doc;
    doc.terrains = {Terrain::blank(2, 2), sample(), sample()};
    doc.terrains[2].top[0] = 9;
    EXPECT_EQ(kp::firstTerrainUsing(doc, TileLayer::Ground, 2), 1);
    EXPECT_EQ(kp::firstTerrainUsing(doc, TileLayer::Top, 3), 1);
    EXPECT_EQ(kp::firstTerrainUsing(doc, TileLayer::Top, 9), 2);
    EXPECT_EQ(kp::firstTerrainUsing(doc, TileLayer::Top, 2), -1);
}

struct Stroke {
    const char* name;
    TileLayer layer;
    TileRef tile;
    int buttons;
    std::vector<std::pair<int, int>> cells; // the press, then each move
    std::string ground;
    std::string top;
    bool changed;
};

TEST(TilePainting, StrokesPaintEveryCellOnTheWay) {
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

} // namespace
