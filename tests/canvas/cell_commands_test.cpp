/*
 * Runs delete, exchange and copy-out on a small terrain whose tile and attribute values each name
 * their own cell, so a value that lands in the wrong place shows up. Each test builds a fresh
 * source, passes it through a command with a mask and compares the outcome with the source. A mask
 * of another size gives false, or no terrain, and leaves the source as it was.
 */
#include "canvas/cell_commands.h"

#include <gtest/gtest.h>

namespace kp {
namespace {

// 3 x 3: cell n has ground n, top 10 + n (cell 4 has no top), attribute 20 + n.
Terrain source() {
    Terrain t = Terrain::blank(3, 3);
    for (std::size_t n = 0; n < t.cellCount(); ++n) {
        t.ground[n] = TileRef(n);
        t.top[n] = n == 4 ? kNoTile : TileRef(10 + n);
        t.attributes[n] = std::uint8_t(20 + n);
    }
    return t;
}

SelectionMask maskOf(int columns, int rows, std::initializer_list<std::pair<int, int>> cells) {
    SelectionMask m(columns, rows);
    for (auto [c, r] : cells)
        m.set(c, r, true);
    return m;
}

TEST(CellCommands, DeleteEmptiesBothLayersOfTheSelectedCellsOnly) {
    Terrain t = source();
    EXPECT_TRUE(deleteSelectedCells(t, maskOf(3, 3, {{1, 0}, {1, 1}})));
    Terrain want = source();
    // A cell's index is r * 3 + c, so the selected (1, 0) is 1 and (1, 1) is 4.
    for (std::size_t n : {1u, 4u})
        want.ground[n] = want.top[n] = kNoTile;
    EXPECT_EQ(t, want) << "attributes stay";
    EXPECT_TRUE(deleteSelectedCells(t, maskOf(3, 3, {{1, 1}}))) << "an empty cell still counts";
    EXPECT_FALSE(deleteSelectedCells(t, maskOf(3, 3, {})));
    EXPECT_EQ(t, want);
}

TEST(CellCommands, ExchangeSwapsTheLayersAndTwiceRestoresThem) {
    Terrain t = source();
    const SelectionMask m = maskOf(3, 3, {{1, 1}, {2, 2}});
    EXPECT_TRUE(exchangeSelectedLayers(t, m));
    // Cell 4 had ground 4 and no top tile, so the missing tile moves down; cell 8 trades 8 for 18.
    EXPECT_EQ(t.ground[4], kNoTile);
    EXPECT_EQ(t.top[4], 4);
    EXPECT_EQ(t.ground[8], 18);
    EXPECT_EQ(t.top[8], 8);
    EXPECT_EQ(t.attributes[4], 24);
    EXPECT_EQ(t.ground[0], 0);
    EXPECT_TRUE(exchangeSelectedLayers(t, m));
    EXPECT_EQ(t, source());
}

TEST(CellCommands, AMaskOfAnotherSizeChangesNothing) {
    Terrain t = source();
    // Cell (0, 0) exists in both sizes, so merely skipping cells out of range would still change
    // the terrain.
    EXPECT_FALSE(deleteSelectedCells(t, maskOf(4, 4, {{0, 0}, {3, 3}})));
    EXPECT_FALSE(exchangeSelectedLayers(t, maskOf(2, 2, {{0, 0}})));
    EXPECT_FALSE(terrainFromSelection(t, maskOf(2, 2, {{0, 0}}), true));
    EXPECT_EQ(t, source());
}

// Cell (c, r) of the expected terrain: '.' empty, or the source cell it copies.
struct NewTerrainCase {
    const char* name;
    std::initializer_list<std::pair<int, int>> selected;
    bool clip;
    int width;
    int height;
    // Holds width * height entries in row order, as the check loop runs over this list and not
    // over the terrain.
    std::vector<int> copiedFrom; // source index per new cell, -1 for an empty cell
};

TEST(CellCommands, NewTerrainFromSelection) {
    // Clipping cuts to the box around the selection: the L-shape spans columns 1 to 2 and rows 1
    // to 2, giving 2 x 2, and its unselected corner, source cell 8, becomes empty.
    const NewTerrainCase cases[] = {
        {"one cell, clipped", {{2, 1}}, true, 1, 1, {5}},
        {"L-shape, clipped", {{1, 1}, {2, 1}, {1, 2}}, true, 2, 2, {4, 5, 7, -1}},
        {"L-shape, full size", {{1, 1}, {2, 1}, {1, 2}}, false, 3, 3, {-1, -1, -1, -1, 4, 5, -1, 7, -1}},
        {"everything, clipped",
         {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}},
         true,
         3,
         3,
         {0, 1, 2, 3, 4, 5, 6, 7, 8}},
    };
    const Terrain s = source();
    for (const NewTerrainCase& c : cases) {
        const SelectionMask mask = maskOf(3, 3, c.selected);
        const std::optional<Terrain> t = terrainFromSelection(s, mask, c.clip);
        ASSERT_TRUE(t) << c.name;
        ASSERT_EQ(t->width, c.width) << c.name;
        ASSERT_EQ(t->height, c.height) << c.name;
        ASSERT_TRUE(t->isWellFormed()) << c.name;
        for (std::size_t j = 0; j < c.copiedFrom.size(); ++j) {
            const int from = c.copiedFrom[j];
            EXPECT_EQ(t->ground[j], from < 0 ? kNoTile : s.ground[std::size_t(from)]) << c.name << " " << j;
            EXPECT_EQ(t->top[j], from < 0 ? kNoTile : s.top[std::size_t(from)]) << c.name << " " << j;
            // An unselected cell gets attribute 0 here, whereas deleting keeps the attribute.
            EXPECT_EQ(t->attributes[j], from < 0 ? 0 : s.attributes[std::size_t(from)]) << c.name << " " << j;
        }
    }
    EXPECT_FALSE(terrainFromSelection(s, maskOf(3, 3, {}), true)) << "nothing selected";
}

} // namespace
} // namespace kp
