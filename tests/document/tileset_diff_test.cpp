/*
 * Checks that two tilesets are compared by what their cells show, not by how the tiles are stored.
 * Most tests change a copy of base(), run diffTilesets on the pair and compare the outcome as text
 * or JSON with an exact string. First come changes of storage that must give no difference, then
 * real changes that must each be named. The last test goes below the diff to matchTerrains and
 * holds its pairing of equal terrains against a plain double loop over thousands of terrains.
 */
#include "document/kp_reader.h"
#include "document/terrain_matching.h"
#include "document/tile_identity.h"
#include "document/tile_sharing.h"
#include "document/tileset_diff.h"
#include "support/kp_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

using kp::kNoTile;
using kptest::patternTile;
using kptest::terrain;

namespace tileset_diff_test {

// Three terrains over four tiles, every cell different enough to tell them apart.
kp::KpDocument base() {
    // Tile number n holds the picture of seed n + 1, and terrain 0 alone uses all four tiles. The
    // expected strings below depend on these sizes and cell values, so a change here has to be
    // carried into them.
    kp::KpDocument doc;
    doc.bitmapInfo.header = kp::BitmapInfo::editorHeader();
    for (int i = 0; i < 256; ++i)
        doc.palette()[std::size_t(i)] = {std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i / 2), 0};
    doc.tiles = {patternTile(1), patternTile(2), patternTile(3), patternTile(4)};
    doc.terrains = {
        terrain(3, 2, {0, 1, 2, 3, 0, 1}, {kNoTile, 2, kNoTile, 3, kNoTile, kNoTile}, {1, 2, 3, 4, 5, 6}),
        terrain(2, 2, {3, 3, 2, 2}, {0, kNoTile, 1, kNoTile}, {0, 0, 9, 9}),
        terrain(1, 3, {1, kNoTile, 0}, {kNoTile, kNoTile, 2}, {7, 7, 7})};
    return doc;
}

using Change = std::function<void(kp::KpDocument&)>;

kp::KpDocument changed(const Change& change) {
    kp::KpDocument doc = base();
    change(doc);
    return doc;
}

TEST(TilesetDiff, StorageIsNotContent) {
    struct Case {
        const char* what;
        Change change;
    } cases[] = {
        {"tiles renumbered",
         [](kp::KpDocument& d) {
             // The bank is reversed, so the picture of reference r now stands at 3 - r: seed 1
             // moves from 0 to 3. Negative references are left alone, since 3 - (-1) would turn an
             // empty cell into reference 4, past the bank.
             d.tiles = {patternTile(4), patternTile(3), patternTile(2), patternTile(1)};
             for (kp::Terrain& t : d.terrains)
                 for (auto* layer : {&t.ground, &t.top})
                     for (kp::TileRef& r : layer->edit())
                         r = kp::TileRef(r < 0 ? r : 3 - r);
         }},
        {"an unused tile in front, every other one a place on",
         [](kp::KpDocument& d) {
             // Here the guard for negative references matters too: -1 + 1 is 0, which would show
             // the unused tile of seed 77 in the empty cells.
             d.tiles = {patternTile(77), patternTile(1), patternTile(2), patternTile(3), patternTile(4)};
             for (kp::Terrain& t : d.terrains)
                 for (auto* layer : {&t.ground, &t.top})
                     for (kp::TileRef& r : layer->edit())
                         r = kp::TileRef(r < 0 ? r : r + 1);
         }},
        {"a repeated and an unused tile",
         [](kp::KpDocument& d) {
             // The copy of seed 1 becomes tile 4, and the top cell that named tile 0 now names it,
             // so the picture stays. Nothing names tile 5, the one of seed 77.
             d.tiles.push_back(patternTile(1));
             d.tiles.push_back(patternTile(77));
             d.terrains[1].top[0] = 4;
         }},
        {"bottom row stored first",
         [](kp::KpDocument& d) {
             // A positive height in a bitmap header means the bottom row comes first. Header and
             // tile rows have to change together, or the pictures would be turned upside down and
             // really differ.
             d.bitmapInfo.header.height = 32;
             for (std::size_t i = 0; i < d.tiles.size(); ++i)
                 d.tiles.edit(i) = kp::flippedRows(d.tiles[i]);
         }},
        {"terrain-type word the editor settles on Ostrel", [](kp::KpDocument& d) { d.terrainType = 256; }},
        {"equal tiles shared", [](kp::KpDocument& d) { kp::shareEqualTiles(d); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kp::KpDocument before = base(), after = changed(c.change);
        // This case alone alters the earlier document too, so that word 9 is compared with word
        // 256. It is found by the start of its name, so a new name must be carried over here.
        if (std::string(c.what).starts_with("terrain-type"))
            before.terrainType = 9;
        const kp::TilesetDiff d = kp::diffTilesets(before, after);
        EXPECT_TRUE(d.same()) << kp::diffText(d);
        EXPECT_EQ(kp::diffText(d), "");
    }
}

TEST(TilesetDiff, TheGameLayoutAndTheEditorsAreTheSameTileset) {
    kptest::FileSpec s;
    s.tiles = {patternTile(1), patternTile(2)};
    s.terrains = {terrain(2, 1, {0, 1}, {1, kNoTile}, {3, 4})};
    kp::KpDocument official, brix;
    // The official file is built before paletteSeed and word are set below for the other layout,
    // so the order of the two reads matters.
    ASSERT_TRUE(kp::readKp(kptest::officialFile(s, 3), official).ok());
    s.paletteSeed = 2; // the official file keeps the last tile's palette, whose seed is 2
    s.word = 256;
    ASSERT_TRUE(kp::readKp(kptest::brixFile(s), brix).ok());
    EXPECT_TRUE(kp::diffTilesets(official, brix).same()) << kp::diffText(kp::diffTilesets(official, brix));
}

TEST(TilesetDiff, EachKindOfChangeIsNamed) {
    const kp::Tile fresh = patternTile(50);
    struct Case {
        const char* what;
        Change change;
        std::string text;
    } cases[] = {
        {"palette entries, a reserved byte among them",
         [](kp::KpDocument& d) {
             // Flipping the lowest bit changes a byte whatever it held. Neighbouring entries are
             // joined in the text, so 3, 17 and 18 read as 3, 17-18 but count as three.
             d.palette()[3].red ^= 1;
             d.palette()[17].reserved = 1;
             d.palette()[18].blue ^= 1;
         },
         "palette: 3 entries changed: 3, 17-18\n"},
        {"terrain type", [](kp::KpDocument& d) { d.terrainType = kp::kDesert; },
         "terrain type: Highland -> Desert\n"},
        {"a terrain inserted",
         [](kp::KpDocument& d) { d.terrains.insert(d.terrains.begin() + 1, terrain(1, 1, {2}, {2}, {2})); },
         "terrain 1: added (1x1)\n"},
        {"a terrain removed", [](kp::KpDocument& d) { d.terrains.erase(d.terrains.begin()); },
         "terrain 0: removed (3x2)\n"},
        {"a terrain moved",
         [](kp::KpDocument& d) {
             // The order A, B, C becomes B, C, A. Only A is reported as moved; B and C each slid
             // up one place to make up for it.
             std::rotate(d.terrains.begin(), d.terrains.begin() + 1, d.terrains.begin() + 3);
         },
         "terrain 0: moved to 2\n"},
        {"a terrain resized",
         [](kp::KpDocument& d) {
             // A change of size is reported by itself, with no lines for cells, although the lower
             // row with its attributes is gone.
             d.terrains[1] = terrain(2, 1, {3, 3}, {0, kNoTile}, {0, 0});
         },
         "terrain 1: size 2x2 -> 2x1\n"},
        {"ground pictures",
         [&fresh](kp::KpDocument& d) {
             // The new tile gets number 4. In a terrain three cells wide, cells 0, 1, 3 and 4 are
             // columns 0 and 1 of rows 0 and 1, which make the single rectangle 0,0-1,1.
             d.tiles.push_back(fresh);
             for (int c : {0, 1, 3, 4})
                 d.terrains[0].ground[std::size_t(c)] = 4;
         },
         "terrain 0: ground differs in 4 cells: 0,0-1,1\n"},
        {"top and attribute, behind an inserted terrain",
         [](kp::KpDocument& d) {
             // These edits use the old numbering, so they come before the insertion that makes
             // terrain 2 number 3. Attribute 2 of a terrain one cell wide is column 0, row 2.
             // Terrains 0 and 1 shift as well but get no line, as their content is the same.
             d.terrains[2].top[0] = 0;
             d.terrains[2].attributes[2] = 8;
             d.terrains.insert(d.terrains.begin(), terrain(1, 1, {2}, {2}, {2}));
         },
         "terrain 0: added (1x1)\nterrain 2 (now 3): top differs in 1 cell: 0,0\n"
         "terrain 2 (now 3): attribute differs in 1 cell: 0,2\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const kp::TilesetDiff d = kp::diffTilesets(base(), changed(c.change));
        EXPECT_FALSE(d.same());
        EXPECT_EQ(kp::diffText(d), c.text);
    }
}

TEST(TilesetDiff, JsonListsOnlyTheTerrainsThatDiffer) {
    // Old and new terrain 2 share a place but are listed as one removed and one added, while
    // terrain 1 is paired with its resized form. Attribute 5 in a terrain three cells wide is
    // column 2, row 1, hence [2, 1].
    const kp::KpDocument after = changed([](kp::KpDocument& d) {
        d.palette()[5].green ^= 1;
        d.terrains[0].attributes[5] = 0;
        d.terrains[1] = terrain(3, 1, {3, 3, 3}, {0, 0, 0}, {0, 0, 0});
        d.terrains.erase(d.terrains.begin() + 2);
        d.terrains.push_back(terrain(1, 1, {kNoTile}, {kNoTile}, {0}));
    });
    EXPECT_EQ(kp::diffJson(kp::diffTilesets(base(), after)),
              "{\"same\": false, \"palette\": [5], \"terrain_type\": null, \"terrains\": ["
              "{\"old\": 2, \"new\": null}, "
              "{\"old\": 0, \"new\": 0, \"ground\": [], \"top\": [], \"attr\": [[2, 1]]}, "
              "{\"old\": 1, \"new\": 1, \"size\": [[2, 2], [3, 1]]}, "
              "{\"old\": null, \"new\": 2}]}\n");
    EXPECT_EQ(kp::diffJson(kp::diffTilesets(base(), base())),
              "{\"same\": true, \"palette\": [], \"terrain_type\": null, \"terrains\": []}\n");
}

TEST(TilesetDiff, ManyCellsAreShownAsRectanglesWithACount) {
    kp::KpDocument before = base();
    before.terrains = {kp::Terrain::blank(20, 20)};
    kp::KpDocument after = before;
    // Rows 2 to 5 and columns 3 to 8 make 4 x 6 = 24 cells, and the lone cell below brings the
    // count to 25. Both corners in the text are inside the rectangle.
    for (int r = 2; r < 6; ++r)
        for (int c = 3; c < 9; ++c)
            after.terrains[0].attributes[after.terrains[0].cellIndex(c, r)] = 1;
    after.terrains[0].attributes[after.terrains[0].cellIndex(15, 19)] = 1;
    EXPECT_EQ(kp::diffText(kp::diffTilesets(before, after)),
              "terrain 0: attribute differs in 25 cells: 3,2-8,5 15,19\n");
}

// Each later terrain takes the first earlier one of its content not yet taken, however the terrains are
// ordered: in place with a few edits, with runs passed over, all reversed, shuffled among many repeats.
TEST(TilesetDiff, EqualTerrainsAreMatchedFirstFreeFirst) {
    // Up to 19,200 contents: an attribute, ground and top (each a tile or none) and a width of 1 to 3.
    const auto tiny = [](int content) {
        // The number is split into digits, so different contents give different terrains: 7000
        // gives width 2, ground tile 1, no top tile and attribute 88. References stay between -1
        // and 3, which fits the four tiles of base().
        const int width = 1 + content / 6400;
        const auto g = kp::TileRef(content / 256 % 5 - 1), t = kp::TileRef(content / 1280 % 5 - 1);
        return terrain(width, 1, std::vector<kp::TileRef>(std::size_t(width), g),
                       std::vector<kp::TileRef>(std::size_t(width), t),
                       std::vector<std::uint8_t>(std::size_t(width), std::uint8_t(content % 256)));
    };
    const auto documentOf = [&tiny](const std::vector<int>& contents) {
        kp::KpDocument d = base();
        d.terrains.clear();
        for (const int c : contents)
            d.terrains.push_back(tiny(c));
        return d;
    };
    std::mt19937 rng(3);
    std::vector<int> distinct(6000), repeats(6000);
    for (int i = 0; i < 6000; ++i) {
        distinct[std::size_t(i)] = i % 1000 + 1000 * (i / 1000 % 6); // 6000 contents, all different
        repeats[std::size_t(i)] = int(rng() % 40);
    }
    std::vector<int> edited = distinct, passed = distinct, reversed = distinct, shuffled = repeats;
    // Adding 7000 lifts the content above 5999, the highest in distinct, so an edited terrain
    // equals no earlier one and must stay without an equal partner.
    for (int i = 100; i < 6000; i += 250)
        edited[std::size_t(i)] += 7000;
    // Each content in distinct equals its index. Afterwards content 300 stands at place 10, and
    // contents 10 to 299 stand at places 5710 to 5999.
    passed.erase(passed.begin() + 10, passed.begin() + 300); // 290 passed over, found later below
    passed.insert(passed.end(), distinct.begin() + 10, distinct.begin() + 300);
    std::reverse(reversed.begin(), reversed.end());
    std::shuffle(shuffled.begin(), shuffled.end(), rng);
    const struct {
        const char* what;
        const std::vector<int>& before;
        const std::vector<int>& after;
    } cases[] = {{"edits in place", distinct, edited},
                 {"a run passed over", distinct, passed},
                 {"reversed", distinct, reversed},
                 {"shuffled repeats", repeats, shuffled}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Plain model of the rule, slow but easy to check: for each later terrain in order, the
        // first free earlier one of equal content is taken. Contents 7, 7 against 7, 3, 7 give 0
        // and 2. An earlier terrain left at -1 has no equal.
        std::vector<int> expected(c.before.size(), -1);
        for (std::size_t j = 0; j < c.after.size(); ++j)
            for (std::size_t i = 0; i < c.before.size(); ++i)
                if (expected[i] < 0 && c.before[i] == c.after[j]) {
                    expected[i] = int(j);
                    break;
                }
        const kp::KpDocument before = documentOf(c.before), after = documentOf(c.after);
        kp::TileIdentity identity;
        const kp::TerrainsSeen a(identity, identity.add(before), before);
        const kp::TerrainsSeen b(identity, identity.add(after), after);
        const kp::TerrainMatch m = kp::matchTerrains(a, b);
        // A pair in later counts only where same is set, since terrains that differ can be paired
        // as well; the others stay at -1 as in the model.
        std::vector<int> equal(c.before.size(), -1);
        for (std::size_t i = 0; i < equal.size(); ++i)
            if (m.same[i])
                equal[i] = m.later[i];
        EXPECT_EQ(equal, expected);
    }
}

} // namespace tileset_diff_test
