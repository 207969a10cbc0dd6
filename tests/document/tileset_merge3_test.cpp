/*
 * Checks the three-way merge of tilesets: a change made on one side is taken, and where both sides
 * changed the same thing differently ours stays and a conflict is listed. Each table case builds
 * ours, theirs and the wanted result by applying small edits to fresh copies of base(). The result
 * is compared through diffTilesets, which ignores tile numbers, so the bank is checked separately
 * for unused and repeated tiles. A last test fixes the tile order and the row order that the
 * merged document takes from ours.
 */
#include "document/tile_identity.h"
#include "document/tileset_diff.h"
#include "document/tileset_merge3.h"
#include "support/kp_bytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

using kp::kNoTile;
using kptest::patternTile;
using kptest::terrain;

namespace tileset_merge3_test {

kp::KpDocument base() {
    kp::KpDocument doc;
    doc.bitmapInfo.header = kp::BitmapInfo::editorHeader();
    for (int i = 0; i < 256; ++i)
        doc.palette()[std::size_t(i)] = {std::uint8_t(i), 0, 0, 0};
    doc.tiles = {patternTile(1), patternTile(2), patternTile(3)};
    doc.terrains = {terrain(2, 2, {0, 1, 2, 0}, {kNoTile, kNoTile, 1, kNoTile}, {1, 2, 3, 4}),
                    terrain(2, 1, {1, 1}, {2, kNoTile}, {5, 5}), terrain(1, 2, {2, 0}, {kNoTile, 0}, {6, 7})};
    return doc;
}

using Edit = std::function<void(kp::KpDocument&)>;

// Edits run in the order given, and each sees the terrain numbers left by those before it.
kp::KpDocument edited(const std::vector<Edit>& edits) {
    kp::KpDocument doc = base();
    for (const Edit& e : edits)
        e(doc);
    return doc;
}

// Edits that each side may make.
Edit groundAt(int t, int cell, kp::TileRef tile) {
    // The values are captured by copy because the returned edit runs after this function has
    // ended.
    return [=](kp::KpDocument& d) { d.terrains[std::size_t(t)].ground[std::size_t(cell)] = tile; };
}
Edit attributeAt(int t, int cell, std::uint8_t a) {
    return [=](kp::KpDocument& d) { d.terrains[std::size_t(t)].attributes[std::size_t(cell)] = a; };
}
Edit newTileAt(int t, int cell, int seed) {
    return [=](kp::KpDocument& d) {
        // The number is that of the document being edited. Two sides that each add one tile to
        // base() both call it tile 3, even when the pictures differ, so the merge cannot go by
        // number.
        d.tiles.push_back(patternTile(seed));
        d.terrains[std::size_t(t)].top[std::size_t(cell)] = kp::TileRef(d.tiles.size() - 1);
    };
}
Edit removed(int t) {
    // Terrains behind the removed one move down a place, so the tables put edits by terrain number
    // before a removal.
    return [=](kp::KpDocument& d) { d.terrains.erase(d.terrains.begin() + t); };
}
Edit appended(kp::Terrain t) {
    return [=](kp::KpDocument& d) { d.terrains.push_back(t); };
}
Edit resized(int t, kp::Terrain to) {
    return [=](kp::KpDocument& d) { d.terrains[std::size_t(t)] = to; };
}
Edit colour(int i, std::uint8_t green) {
    return [=](kp::KpDocument& d) { d.palette()[std::size_t(i)].green = green; };
}

const kp::Terrain kSmall = terrain(1, 1, {0}, {kNoTile}, {9});
const kp::Terrain kOther = terrain(1, 1, {1}, {kNoTile}, {8});
// Both larger shapes keep the two cells of base terrain 1 at their old columns and row: kWide adds
// a column and kTall a second row. Tile numbers here are those of base().
const kp::Terrain kWide = terrain(3, 1, {1, 1, 1}, {2, kNoTile, kNoTile}, {5, 5, 0});
const kp::Terrain kTall = terrain(2, 2, {1, 1, 1, 1}, {2, kNoTile, kNoTile, kNoTile}, {5, 5, 0, 0});

TEST(TilesetMerge3, TakesWhatOneSideChangedAndMarksWhatBothChangedDifferently) {
    struct Case {
        const char* what;
        // The expected edits spell out the whole merge, conflicts included. In the case of one
        // cell changed differently, ours keeps ground 1 and attribute 1, while attribute 3 in the
        // neighbouring cell still comes over from theirs.
        std::vector<Edit> ours, theirs, expected;
        // Compared as a whole, so wording and order count. A terrain removed on our side is named
        // by its number in the base, because the merged document no longer holds it.
        std::vector<std::string> conflicts;
    } cases[] = {
        {"cells apart",
         {groundAt(0, 0, 2)},
         {attributeAt(0, 3, 40), newTileAt(2, 0, 60)},
         {groundAt(0, 0, 2), attributeAt(0, 3, 40), newTileAt(2, 0, 60)},
         {}},
        {"layers of one cell apart",
         {groundAt(0, 1, 2)},
         {attributeAt(0, 1, 0)},
         {groundAt(0, 1, 2), attributeAt(0, 1, 0)},
         {}},
        {"the same change on both sides",
         {newTileAt(1, 1, 61)},
         {newTileAt(1, 1, 61)},
         {newTileAt(1, 1, 61)},
         {}},
        {"one cell changed differently",
         {groundAt(0, 3, 1), attributeAt(1, 0, 1)},
         {groundAt(0, 3, 2), attributeAt(1, 0, 2), attributeAt(1, 1, 3)},
         {groundAt(0, 3, 1), attributeAt(1, 0, 1), attributeAt(1, 1, 3)},
         {"terrain 0 cell 1,1 ground", "terrain 1 cell 0,0 attribute"}},
        {"palette entries",
         {colour(3, 30), colour(4, 40)},
         {colour(5, 50), colour(4, 41)},
         {colour(3, 30), colour(4, 40), colour(5, 50)},
         {"palette entry 4"}},
        {"terrain type",
         {[](kp::KpDocument& d) { d.terrainType = kp::kUrban; }},
         {[](kp::KpDocument& d) { d.terrainType = kp::kDesert; }},
         {[](kp::KpDocument& d) { d.terrainType = kp::kUrban; }},
         {"terrain type"}},
        {"added on both sides, theirs after ours",
         {appended(kSmall)},
         {appended(kOther), groundAt(0, 0, 1)},
         {appended(kSmall), groundAt(0, 0, 1), appended(kOther)},
         {}},
        {"the same terrain added on both sides",
         {appended(kSmall)},
         {appended(kSmall)},
         {appended(kSmall)},
         {}},
        {"removed on one side, untouched on the other",
         {groundAt(0, 0, 1)},
         {removed(1)},
         {groundAt(0, 0, 1), removed(1)},
         {}},
        {"removed on one side, edited on the other",
         {attributeAt(1, 0, 0)},
         {removed(1)},
         {attributeAt(1, 0, 0)},
         {"terrain 1 removed on their side, edited on ours"}},
        {"removed on our side, edited on theirs",
         {removed(2)},
         {attributeAt(2, 0, 0)},
         {removed(2)},
         {"base terrain 2 removed on our side, edited on theirs"}},
        {"resized on one side, untouched on the other",
         {groundAt(2, 0, 0)},
         {resized(1, kWide)},
         {groundAt(2, 0, 0), resized(1, kWide)},
         {}},
        {"resized on one side, edited on the other",
         {attributeAt(1, 1, 1)},
         {resized(1, kWide)},
         {attributeAt(1, 1, 1)},
         {"terrain 1 resized on their side, edited on ours"}},
        {"resized on our side, edited on theirs",
         {resized(1, kWide)},
         {attributeAt(1, 1, 1)},
         {resized(1, kWide)},
         {"terrain 1 resized on our side, edited on theirs"}},
        {"resized differently on both sides",
         {resized(1, kTall)},
         {resized(1, kWide)},
         {resized(1, kTall)},
         {"terrain 1 resized differently on both sides"}},
        {"resized alike on both sides", {resized(1, kWide)}, {resized(1, kWide)}, {resized(1, kWide)}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const kp::Merge3Result r = kp::mergeTilesets3(base(), edited(c.ours), edited(c.theirs));
        ASSERT_TRUE(r.status.ok()) << r.status.error();
        // Comparing by content lets the expected edits number their tiles differently from the
        // merge.
        const kp::TilesetDiff d = kp::diffTilesets(edited(c.expected), r.doc);
        EXPECT_TRUE(d.same()) << kp::diffText(d);
        EXPECT_EQ(r.doc.terrainCount(), edited(c.expected).terrainCount());
        EXPECT_EQ(r.conflicts, c.conflicts);
        // Every tile is used and none repeats another.
        std::set<std::vector<std::uint8_t>> pictures;
        // The comparison above would accept a bank with leftover or repeated tiles, so these are
        // looked for here.
        std::vector<bool> used(r.doc.tiles.size(), false);
        for (const kp::Terrain& t : r.doc.terrains)
            for (const auto* layer : {&t.ground, &t.top})
                for (kp::TileRef ref : *layer)
                    if (ref >= 0)
                        used[std::size_t(ref)] = true;
        // When both sides add seed 61, the merge must end with four tiles and not five; a second
        // copy would make insert return false.
        for (std::size_t i = 0; i < r.doc.tiles.size(); ++i) {
            EXPECT_TRUE(used[i]) << "tile " << i;
            EXPECT_TRUE(pictures.insert({r.doc.tiles[i].begin(), r.doc.tiles[i].end()}).second)
                << "tile " << i;
        }
    }
}

// Each side puts its new tile into an empty top cell of a different terrain, so no conflict arises
// and no base tile loses its last use.
TEST(TilesetMerge3, KeepsOurRowOrderAndTileNumbersFirst) {
    kp::KpDocument ours = edited({newTileAt(0, 0, 70)});
    ours.bitmapInfo.header.height = 32; // bottom row stored first
    // Runs after the new tile was added, so that all four tiles match the changed header. If the
    // merge took the turned rows for changes, ours would seem to have altered the cells that show
    // them.
    for (std::size_t i = 0; i < ours.tiles.size(); ++i)
        ours.tiles.edit(i) = kp::flippedRows(ours.tiles[i]);
    // Theirs keeps the row order of base(), so its new tile has to be flipped on its way into the
    // merged bank.
    const kp::KpDocument theirs = edited({newTileAt(1, 1, 71)});
    const kp::Merge3Result r = kp::mergeTilesets3(base(), ours, theirs);
    ASSERT_TRUE(r.conflicts.empty());
    EXPECT_EQ(r.doc.bitmapInfo.header.height, 32);
    // Stops the test here if the count is wrong, as the loop below reads five tiles by index.
    ASSERT_EQ(r.doc.tiles.size(), 5u);
    // Ours' tiles in their order, then theirs' new one; each stored bottom row first.
    const int seeds[] = {1, 2, 3, 70, 71};
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(r.doc.tiles[i], kp::flippedRows(patternTile(seeds[i]))) << i;
}

} // namespace tileset_merge3_test
