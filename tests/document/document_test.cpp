/*
 * Checks the document's data in memory, from single colours and cells up to whole tile banks and
 * terrain lists. Terrains name tiles by their index in a shared bank, so compaction, which drops
 * unnamed tiles, must also rewrite the ground and top layers of every terrain. A bank's stamp
 * tells whether its tiles may have changed, and the tests hold it to that through edits, copies
 * and moves. Long lists are built from numbered terrains, so that a lost or misplaced one shows.
 */
#include "document/colour.h"
#include "document/compaction.h"
#include "support/kp_bytes.h"
#include "document/kp_document.h"

#include <gtest/gtest.h>

using kp::kNoTile;
using kptest::patternTile;
using kptest::terrain;

// Tiles 1 and 3 are the only ones named, so 1 becomes 0 and 3 becomes 1. The new numbers follow
// the bank's order, not the order of first use: the first ground cell names 3, yet 3 comes second.
TEST(Compaction, KeepsReferencedTilesInOrderAndRenumbersEveryReference) {
    kp::TileBank tiles;
    for (int i = 0; i < 5; ++i)
        tiles.push_back(patternTile(i));
    std::vector<kp::Terrain> terrains = {
        terrain(2, 1, {3, kNoTile}, {kNoTile, 1}, {0, 4}),
        terrain(1, 2, {kNoTile, 3}, {3, kNoTile}, {1, 2}),
    };

    EXPECT_EQ(kp::compactTileBank(tiles, terrains), 2);

    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_EQ(tiles[0], patternTile(1));
    EXPECT_EQ(tiles[1], patternTile(3));
    EXPECT_EQ(terrains[0].ground, (std::vector<kp::TileRef>{1, kNoTile}));
    EXPECT_EQ(terrains[0].top, (std::vector<kp::TileRef>{kNoTile, 0}));
    EXPECT_EQ(terrains[1].ground, (std::vector<kp::TileRef>{kNoTile, 1}));
    EXPECT_EQ(terrains[1].top, (std::vector<kp::TileRef>{1, kNoTile}));
    // The 4 would be a tile no longer in the bank if it were a reference; as an attribute it
    // stays.
    EXPECT_EQ(terrains[0].attributes, (std::vector<std::uint8_t>{0, 4}));
}

TEST(Compaction, EmptiesTheBankWhenNothingIsReferenced) {
    struct Case {
        const char* name;
        std::vector<kp::Terrain> terrains;
    };
    // Attributes are not references, even when they hold a tile's index.
    const Case cases[] = {
        {"no terrains", {}},
        {"only empty cells", {terrain(2, 1, {kNoTile, kNoTile}, {kNoTile, kNoTile}, {0, 1})}},
    };
    for (const Case& c : cases) {
        // Compaction changes both lists in place, so each case starts from new ones.
        kp::TileBank tiles = {patternTile(0), patternTile(1)};
        std::vector<kp::Terrain> terrains = c.terrains;
        EXPECT_EQ(kp::compactTileBank(tiles, terrains), 0) << c.name;
        EXPECT_TRUE(tiles.empty()) << c.name;
    }
}

// Compaction does not merge tiles with the same pixels; both are named, so both stay under their
// own index.
TEST(Compaction, KeepsEqualTilesApart) {
    kp::TileBank tiles = {patternTile(9), patternTile(9)};
    std::vector<kp::Terrain> terrains = {terrain(2, 1, {0, 1}, {kNoTile, kNoTile}, {0, 0})};
    EXPECT_EQ(kp::compactTileBank(tiles, terrains), 2);
    EXPECT_EQ(terrains[0].ground, (std::vector<kp::TileRef>{0, 1}));
}

TEST(Compaction, WithEveryTileUsedOnlyReferencesPastTheBankChange) {
    struct Case {
        const char* name;
        std::vector<kp::TileRef> ground, wanted;
    };
    // Each case names tiles 0 and 1, so nothing is dropped and the count stays 2. With two tiles,
    // 2 is the first index past the bank; -7 is negative without being kNoTile. Both must become
    // kNoTile.
    const Case cases[] = {
        {"all good", {1, 0}, {1, 0}},
        {"one past the bank", {1, 0, 2, kNoTile}, {1, 0, kNoTile, kNoTile}},
        {"one below kNoTile", {0, -7, 1, 1}, {0, kNoTile, 1, 1}},
    };
    for (const Case& c : cases) {
        kp::TileBank tiles = {patternTile(4), patternTile(5)};
        const std::size_t n = c.ground.size();
        std::vector<kp::Terrain> terrains = {
            terrain(int(n), 1, c.ground, std::vector<kp::TileRef>(n, kNoTile), std::vector<std::uint8_t>(n))};
        EXPECT_EQ(kp::compactTileBank(tiles, terrains), 2) << c.name;
        EXPECT_EQ(tiles[0], patternTile(4)) << c.name;
        EXPECT_EQ(terrains[0].ground, c.wanted) << c.name;
    }
}

TEST(Compaction, HandlesTheLargestBankATileRefCanReach) {
    // 32768 tiles, all referenced from the ground of a few big terrains in reverse, plus one past them.
    kp::TileBank tiles(32769, kp::Tile{});
    // Each tile carries its own index, low byte first, so a tile can be recognised after
    // compaction: 0xFF, 0x7F at the end is 32767, the last one a reference can name.
    for (std::size_t i = 0; i < tiles.size(); ++i)
        tiles.edit(i)[0] = std::uint8_t(i), tiles.edit(i)[1] = std::uint8_t(i >> 8);
    kp::Terrain big = kp::Terrain::blank(255, 255);
    std::vector<kp::Terrain> terrains = {big, big};
    // A 255 x 255 terrain has 65025 cells, so all 32768 references fit in the first one; cell 0
    // names tile 32767 and cell 32767 names tile 0.
    for (int i = 0; i < 32768; ++i)
        terrains[std::size_t(i) / 65025].ground[std::size_t(i) % 65025] = kp::TileRef(32767 - i);
    terrains[1].top[0] = 0;

    EXPECT_EQ(kp::compactTileBank(tiles, terrains), 32768);
    EXPECT_EQ(tiles.back()[0], 0xFF);
    EXPECT_EQ(tiles.back()[1], 0x7F);
    EXPECT_EQ(terrains[0].ground[0], 32767);
}

// The index is row times width plus column: 254 * 255 + 254 = 65024, the last cell. The 3 x 2
// terrain tells the two orders apart: 1 * 3 + 1 = 4, where going down the columns would give 3.
TEST(Terrain, CellsAreRowMajor) {
    const kp::Terrain t = kp::Terrain::blank(255, 255);
    EXPECT_EQ(t.ground.size(), 65025u);
    EXPECT_EQ(t.cellIndex(254, 254), 65024u);
    EXPECT_EQ(kp::Terrain::blank(3, 2).cellIndex(1, 1), 4u);
}

TEST(Colour, OrderSwapExchangesRedAndBlueAndClearsTheTopByte) {
    EXPECT_EQ(kp::colourOrderSwap(0x12345678u), 0x00785634u);
    // Swapping twice gives the colour back only because its top byte is already zero.
    EXPECT_EQ(kp::colourOrderSwap(kp::colourOrderSwap(0x00ABCDEFu)), 0x00ABCDEFu);
}

TEST(Colour, PaletteLookupFindsTheFirstEqualEntryOrZero) {
    kp::Palette palette{};
    for (int i = 0; i < 256; ++i)
        palette[std::size_t(i)] = {std::uint8_t(i), 1, 2, 0};
    palette[7] = palette[9] = {0x33, 0x22, 0x11, 0};
    palette[12] = {0x66, 0x55, 0x44, 0x01}; // a reserved byte makes the entry unreachable

    // The lookup value has the entry's first byte lowest: {0x33, 0x22, 0x11} is 0x00112233.
    // Entries 7 and 9 both match and the lower wins. A result of 0 can mean entry 0 or no match,
    // as for the last two.
    EXPECT_EQ(kp::paletteLookup(palette, 0x00112233u), 7);
    EXPECT_EQ(kp::paletteLookup(palette, 0x00020105u), 5);
    EXPECT_EQ(kp::paletteLookup(palette, 0x00445566u), 0);
    EXPECT_EQ(kp::paletteLookup(palette, 0x00FFFFFFu), 0);
}

TEST(Document, MakeEmptyKeepsPaletteAndTerrainType) {
    kp::KpDocument doc;
    doc.terrainType = kp::kDesert;
    doc.palette()[3] = {1, 2, 3, 0};
    doc.tiles.push_back(patternTile(1));
    doc.terrains.push_back(kp::Terrain::blank(1, 1));
    doc.loaded = doc.modified = true;
    doc.filePath = "/tmp/x.kp";

    doc.makeEmpty();

    EXPECT_EQ(doc.tileCount(), 0);
    EXPECT_EQ(doc.terrainCount(), 0);
    EXPECT_FALSE(doc.loaded);
    EXPECT_FALSE(doc.modified);
    EXPECT_TRUE(doc.filePath.empty());
    EXPECT_EQ(doc.terrainType, kp::kDesert);
    EXPECT_EQ(doc.palette()[3], (kp::PaletteEntry{1, 2, 3, 0}));
}

// 0, 1 and 2 stay as they are; any other word here, 3 and negative ones included, becomes 256.
TEST(Document, TerrainTypeNormalisesToTheSelectorsFourWords) {
    const std::pair<std::int32_t, std::int32_t> cases[] = {
        {0, 0}, {1, 1}, {2, 2}, {3, 256}, {256, 256}, {511, 256}, {-1, 256}, {0x7FFFFFFF, 256},
    };
    for (auto [word, expected] : cases)
        EXPECT_EQ(kp::normalisedTerrainType(word), expected) << word;
}

// Equal stamps must mean equal tiles: a copy keeps its original's stamp, and every access that may
// change the tiles, of either bank, takes a stamp no bank has held.
TEST(TileBank, StampChangesWithEveryChangeAndOnlyCopiesShareIt) {
    struct Case {
        const char* name;
        void (*change)(kp::TileBank&);
    };
    const Case cases[] = {
        {"edit", [](kp::TileBank& b) { b.edit(1)[0] = 77; }},
        {"push_back", [](kp::TileBank& b) { b.push_back(patternTile(5)); }},
        {"append bank", [](kp::TileBank& b) { b.append(kp::TileBank{patternTile(6)}); }},
        {"append filled",
         [](kp::TileBank& b) { b.appendFilled(1, [](kp::Tile* t, std::size_t) { t->fill(3); }); }},
        {"shrink", [](kp::TileBank& b) { b.resize(1); }},
        {"grow", [](kp::TileBank& b) { b.resize(4); }},
        {"clear", [](kp::TileBank& b) { b.clear(); }},
        {"assign a new bank", [](kp::TileBank& b) { b = kp::TileBank{patternTile(1)}; }},
        {"compaction",
         [](kp::TileBank& b) {
             std::vector<kp::Terrain> terrains = {terrain(1, 1, {1}, {kNoTile}, {0})};
             kp::compactTileBank(b, terrains);
         }},
    };
    for (const Case& c : cases) {
        kp::TileBank bank = {patternTile(0), patternTile(1), patternTile(2)};
        // Taken before the change, to show that changing one bank leaves its copy's stamp alone.
        const kp::TileBank copy = bank;
        EXPECT_EQ(copy.stamp(), bank.stamp()) << c.name;
        const std::uint64_t before = bank.stamp();
        c.change(bank);
        EXPECT_NE(bank.stamp(), before) << c.name;
        EXPECT_EQ(copy.stamp(), before) << c.name;
        const kp::TileBank fresh;
        EXPECT_NE(fresh.stamp(), bank.stamp()) << c.name;
    }
    // Moving hands the stamp on with the tiles; the bank left empty takes a new one.
    kp::TileBank from = {patternTile(0)};
    const std::uint64_t stamp = from.stamp();
    kp::TileBank to = std::move(from);
    EXPECT_EQ(to.stamp(), stamp);
    EXPECT_NE(from.stamp(), stamp); // NOLINT(bugprone-use-after-move): the moved-from state is defined
    EXPECT_TRUE(from.empty());
}

// Terrains appended a block at a time, the old list's memory given back as they move: every terrain
// arrives in order with its layers, whether a list grows by another list or one terrain at a time, and
// across many blocks (a block is 16384 terrains).
TEST(AppendTerrains, EveryTerrainArrivesInOrder) {
    // No two numbers used below give equal terrains. Ground repeats after 30000, but the last
    // attribute, the number's low byte, then differs: 0 for terrain 0, 48 for terrain 30000.
    const auto numbered = [](int n) {
        kp::Terrain t = kp::Terrain::blank(1 + n % 3, 1 + n % 2);
        t.ground[0] = kp::TileRef(n % 30000);
        t.attributes[t.cellCount() - 1] = std::uint8_t(n);
        return t;
    };
    // A failed ASSERT leaves only this lambda, not the test, so the later steps still run.
    const auto check = [&numbered](const std::vector<kp::Terrain>& terrains, int count) {
        ASSERT_EQ(terrains.size(), std::size_t(count));
        for (int n = 0; n < count; ++n)
            ASSERT_EQ(terrains[std::size_t(n)], numbered(n)) << n;
    };
    // The starting lengths are none, one, part of a block and more than two blocks (40000 against
    // 32768). The 50000 added fill more than three blocks (49152).
    for (const int first : {0, 1, 5000, 40000}) {
        SCOPED_TRACE(first);
        constexpr int kMore = 50000;
        std::vector<kp::Terrain> terrains, more;
        for (int n = 0; n < first; ++n)
            terrains.push_back(numbered(n));
        for (int n = first; n < first + kMore; ++n)
            more.push_back(numbered(n));
        kp::appendTerrains(terrains, std::move(more));
        EXPECT_TRUE(more.empty()); // NOLINT(bugprone-use-after-move): emptied, as the call says
        check(terrains, first + kMore);
        for (int n = first + kMore; n < first + kMore + 3; ++n)
            kp::appendTerrain(terrains, numbered(n));
        check(terrains, first + kMore + 3);
    }
}
