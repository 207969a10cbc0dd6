// The tile bank's use counts, fresh and kept current, against a plain reference that counts cell by cell
// and compares every pair of tiles.

#include "document/edit_history.h"
#include "document/tile_sharing.h"
#include "tile_bank/tile_uses.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

namespace {

using kp::KpDocument;
using kp::Terrain;
using kp::Tile;
using kp::TileRef;
using kp::TileUses;

// Deliberately simple, so that it can be checked by reading: one pass over all cells, then a
// comparison of each tile with the lower ones. The time for repeats grows with the square of the
// bank's size.
TileUses referenceUses(const KpDocument& doc) {
    TileUses u;
    const int n = doc.tileCount();
    u.ground.assign(std::size_t(n), 0);
    u.top.assign(std::size_t(n), 0);
    for (const Terrain& t : doc.terrains)
        for (std::size_t c = 0; c < t.cellCount(); ++c) {
            // The lower bound leaves out cells without a tile, and the upper one leaves out
            // references past the end of the bank, which must not count or index the list.
            if (t.ground[c] >= 0 && t.ground[c] < n)
                ++u.ground[std::size_t(t.ground[c])];
            if (t.top[c] >= 0 && t.top[c] < n)
                ++u.top[std::size_t(t.top[c])];
        }
    for (int i = 0; i < n; ++i) {
        int lowest = i;
        // Going upwards and stopping at the first match gives the lowest equal tile. Among tiles
        // 7, 8, 7, 8, 7 both the third and the fifth point at 0.
        for (int j = 0; j < i && lowest == i; ++j)
            if (doc.tiles[std::size_t(j)] == doc.tiles[std::size_t(i)])
                lowest = j;
        u.sameAs.push_back(lowest);
        // A tile counts as unused only when neither layer refers to it.
        u.unusedCount += u.ground[std::size_t(i)] == 0 && u.top[std::size_t(i)] == 0;
        u.repeatCount += lowest != i;
    }
    return u;
}

Tile filled(int value) {
    Tile t;
    // The value is cut to 8 bits, so 300 and 44 give equal tiles.
    t.fill(std::uint8_t(value));
    return t;
}

// The lists are written from the first cell on and may be shorter than the terrain, whose other
// cells stay blank. They must not be longer than width * height.
Terrain terrain(int width, int height, std::vector<TileRef> ground, std::vector<TileRef> top) {
    Terrain t = Terrain::blank(width, height);
    for (std::size_t i = 0; i < ground.size(); ++i)
        t.ground[i] = ground[i];
    for (std::size_t i = 0; i < top.size(); ++i)
        t.top[i] = top[i];
    return t;
}

struct CountCase {
    const char* name;
    std::vector<int> tiles; // each tile filled with this value
    std::vector<Terrain> terrains;
    std::vector<std::int32_t> ground;
    std::vector<std::int32_t> top;
    // For each tile the lowest tile with the same pixels, which is the tile itself when there is
    // none.
    std::vector<std::int32_t> sameAs;
    // Tile numbers in ascending order, not flags. The expected unused total is taken from the
    // length of this list.
    std::vector<std::int32_t> unused;
};

TEST(TileUses, CountsUnusedAndRepeatsAsATable) {
    // Ground tiles 0 and 1 appear twice and tile 2 once; tile 3 appears three times on top only. A
    // tile used on just one layer is therefore not among the unused.
    const Terrain plain = terrain(3, 2, {0, 1, 1, -1, 2, 0}, {-1, -1, 3, 3, 3, -1});
    const CountCase cases[] = {
        {"empty document", {}, {}, {}, {}, {}, {}},
        {"tiles without terrains", {5, 6, 5}, {}, {0, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 1, 2}},
        {"terrains without tiles", {}, {plain}, {}, {}, {}, {}},
        {"one terrain", {1, 2, 3, 4, 5}, {plain}, {2, 2, 1, 0, 0}, {0, 0, 0, 3, 0}, {0, 1, 2, 3, 4}, {4}},
        {"a copied terrain counts twice",
         {1, 2, 3, 4},
         {plain, plain},
         {4, 4, 2, 0},
         {0, 0, 0, 6},
         {0, 1, 2, 3},
         {}},
        {"repeats point at the lowest equal tile",
         {7, 8, 7, 8, 7},
         {terrain(1, 1, {4}, {2})},
         {0, 0, 0, 0, 1},
         {0, 0, 1, 0, 0},
         {0, 1, 0, 1, 0},
         {0, 1, 3}},
        {"references past the bank count for nothing",
         {1, 2},
         {terrain(2, 2, {0, 1, 2, 30000}, {-1, 5, 1, -1})},
         {1, 1},
         {0, 1},
         {0, 1},
         {}},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.name);
        KpDocument doc;
        for (int v : c.tiles)
            doc.tiles.push_back(filled(v));
        doc.terrains = c.terrains;
        const TileUses uses = kp::countTileUses(doc);
        EXPECT_EQ(uses.ground, c.ground);
        EXPECT_EQ(uses.top, c.top);
        EXPECT_EQ(uses.sameAs, c.sameAs);
        EXPECT_EQ(uses.unusedTiles(), c.unused);
        EXPECT_EQ(uses.unusedCount, std::int32_t(c.unused.size()));
        // Holds the reference against the hand-written numbers too, which is what allows the later
        // tests to rely on it.
        EXPECT_EQ(uses, referenceUses(doc));
    }
}

// A bank that spans chunks, with repeats across the chunk boundary.
KpDocument largerDocument() {
    KpDocument doc;
    // The fixed seed makes each call return the same content, although built anew.
    std::mt19937 rng(3);
    // 300 tiles more than one chunk, so the bank needs a second, partly filled one.
    const std::size_t n = kp::TileBank::kChunkTiles + 300;
    doc.tiles.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        doc.tiles.edit(i) = filled(int(i % 700)); // tile i repeats tile i - 700
    for (int k = 0; k < 12; ++k) {
        // Each terrain has a different width, from 8 to 19 cells, so their cell counts differ as
        // well.
        Terrain t = Terrain::blank(8 + k, 5);
        for (std::size_t c = 0; c < t.cellCount(); ++c) {
            // Gives references from -10 to n + 9, so some cells hold negative numbers and some
            // point past the bank. The cast to int comes before the subtraction, which would wrap
            // around on an unsigned value.
            t.ground[c] = TileRef(int(rng() % (n + 20)) - 10);
            t.top[c] = TileRef(int(rng() % (n + 20)) - 10);
        }
        doc.terrains.push_back(t);
    }
    return doc;
}

// Each edit is made the way the editor makes it: inside a step that the history records, which shares
// unchanged pieces again and keeps the old ones.
struct Edit {
    const char* name;
    // Gets the history as well, because undoing and redoing are edits made through it.
    std::function<void(KpDocument&, kp::EditHistory&)> apply;
};

TEST(TileUseCache, FollowsEveryKindOfChangeAsAFreshCountWould) {
    // The edits run in this order on one document and one cache, and later ones rely on earlier
    // ones: the copy must exist before it is changed, and the undo steps need recorded edits. A
    // new entry has to fit the terrain and tile numbers valid at its place.
    const Edit edits[] = {
        {"one ground cell", [](KpDocument& d, auto&) { d.terrains[3].ground[7] = 5; }},
        {"one top cell cleared", [](KpDocument& d, auto&) { d.terrains[0].top[0] = kp::kNoTile; }},
        {"a terrain copied", [](KpDocument& d, auto&) { d.terrains.push_back(d.terrains[4]); }},
        {"the copy changed", [](KpDocument& d, auto&) { d.terrains.back().ground[1] = 9; }},
        {"terrains moved", [](KpDocument& d, auto&) { std::swap(d.terrains[1], d.terrains[6]); }},
        {"a terrain deleted", [](KpDocument& d, auto&) { d.terrains.erase(d.terrains.begin() + 2); }},
        {"a tile made equal to a lower one", [](KpDocument& d, auto&) { d.tiles.edit(2100) = filled(3); }},
        {"a tile made unlike any", [](KpDocument& d, auto&) { d.tiles.edit(5) = filled(250); }},
        {"a tile appended", [](KpDocument& d, auto&) { d.tiles.push_back(filled(1)); }},
        {"a cell names the new tile",
         [](KpDocument& d, auto&) { d.terrains[0].ground[2] = TileRef(d.tileCount() - 1); }},
        {"equal tiles shared", [](KpDocument& d, auto&) { kp::shareEqualTiles(d); }},
        {"undone", [](KpDocument& d, kp::EditHistory& h) { h.undo(d); }},
        {"undone again", [](KpDocument& d, kp::EditHistory& h) { h.undo(d); }},
        {"redone", [](KpDocument& d, kp::EditHistory& h) { h.redo(d); }},
        {"one block as both layers", [](KpDocument& d, auto&) { d.terrains[1].top = d.terrains[1].ground; }},
        {"and in another terrain", [](KpDocument& d, auto&) { d.terrains.push_back(d.terrains[1]); }},
        {"a whole new document",
         [](KpDocument& d, auto&) {
             d = largerDocument();
             d.terrains.resize(3);
         }},
        {"emptied", [](KpDocument& d, auto&) { d.makeEmpty(); }},
    };
    KpDocument doc = largerDocument();
    kp::EditHistory history;
    kp::TileUseCache cache;
    // The first update has no earlier state to start from and so must count everything.
    ASSERT_EQ(cache.update(doc), referenceUses(doc));
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.name);
        // Taken before the edit, as the history needs the content from both sides of the step.
        const kp::DocumentContent before = kp::DocumentContent::of(doc);
        e.apply(doc, history);
        // Entries with "done" in their name are undone, undone again and redone. They move within
        // the history and must not be recorded as new steps, so no other entry may contain that
        // word.
        if (std::string(e.name).find("done") == std::string::npos)
            history.record(before, {}, doc, {});
        EXPECT_EQ(cache.update(doc), referenceUses(doc));
        // uses() must hand out the result of the last update without another one.
        EXPECT_EQ(cache.uses(), kp::countTileUses(doc));
    }
}

// Random edits straight on the document, without a history holding the old pieces.
TEST(TileUseCache, RandomEditsGiveTheFreshCount) {
    KpDocument doc = largerDocument();
    kp::TileUseCache cache;
    std::mt19937 rng(11);
    for (int step = 0; step < 300; ++step) {
        const int n = doc.tileCount();
        // Refers into the list of terrains and is no longer valid once a case adds or removes one,
        // so it is taken anew in each step and not used after the switch.
        Terrain& t = doc.terrains[rng() % doc.terrains.size()];
        switch (rng() % 6) {
        case 0:
            // The numbers run from -1 to n - 1: no tile, or one in the bank.
            t.ground[rng() % t.cellCount()] = TileRef(int(rng() % (n + 1)) - 1);
            break;
        case 1:
            t.top[rng() % t.cellCount()] = TileRef(int(rng() % (n + 1)) - 1);
            break;
        case 2:
            doc.terrains.push_back(t);
            break;
        case 3:
            // The last terrain is never removed, because the next step takes a remainder by the
            // number of terrains.
            if (doc.terrains.size() > 1)
                doc.terrains.erase(doc.terrains.begin() + long(rng() % doc.terrains.size()));
            break;
        case 4:
            doc.tiles.edit(rng() % std::size_t(n)) = filled(int(rng() % 800));
            break;
        default:
            std::swap(doc.terrains.front(), doc.terrains.back());
            break;
        }
        // Stops at the first difference, since later steps build on the same cache and would only
        // repeat it. The step number shows how far the sequence got.
        ASSERT_EQ(cache.update(doc), referenceUses(doc)) << "after step " << step;
    }
}

} // namespace
