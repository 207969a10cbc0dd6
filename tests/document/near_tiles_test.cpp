/*
 * Checks the search for tiles that differ in few pixels, and the merging built on it, against
 * hand-made cases and a plain comparison of every pair. Small banks derived from one base tile
 * give differences that can be worked out by hand. Random banks then compare the indexed search
 * with the slow reference, over limits from 0 to 600. The last tests follow merging into a whole
 * document, where cells are renumbered and merged tiles disappear.
 */
#include "document/near_tiles.h"
#include "document/tile_sharing.h"
#include "support/kp_bytes.h"
#include "support/near_tiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using kp::kNoTile;
using kp::NearTilePair;
using kptest::patternTile;
using kptest::terrain;

namespace {

const kp::Tile kBase = patternTile(3);

// Changes starting at the same pixel nest: changed(0, 10) and changed(0, 20) agree in the first
// ten pixels and differ from each other in the other ten.
kp::Tile changed(int first, int count) {
    return kptest::nearCopy(kBase, first, count);
}

kp::Tile allChanged() {
    return kptest::everyPixelChanged(kBase);
}

kp::TileBank bankOf(const std::vector<kp::Tile>& tiles) {
    kp::TileBank bank;
    for (const kp::Tile& t : tiles)
        bank.push_back(t);
    return bank;
}

// Every pair compared, the plain way: the difference of each pair, in the order a, then b.
std::vector<NearTilePair> everyPair(const kp::TileBank& tiles) {
    std::vector<NearTilePair> pairs;
    for (std::int32_t a = 0; a < std::int32_t(tiles.size()); ++a)
        for (std::int32_t b = a + 1; b < std::int32_t(tiles.size()); ++b) {
            // Counts to the end with no limit, so one list per bank serves every limit tried.
            int d = 0;
            for (std::size_t i = 0; i < kp::kTileBytes; ++i)
                d += tiles[std::size_t(a)][i] != tiles[std::size_t(b)][i];
            pairs.push_back({a, b, d});
        }
    return pairs;
}

// The sort must be stable: pairs of equal difference keep the order by a, then b, that everyPair
// gave them, and the search is expected to return the same order.
std::vector<NearTilePair> within(std::vector<NearTilePair> pairs, int n) {
    std::erase_if(pairs, [n](const NearTilePair& p) { return p.difference > n; });
    std::stable_sort(pairs.begin(), pairs.end(), [](const NearTilePair& x, const NearTilePair& y) {
        return x.difference < y.difference;
    });
    return pairs;
}

} // namespace

TEST(NearTiles, PixelDifferenceCountsDifferingPixelsAndStopsPastTheLimit) {
    struct Case {
        kp::Tile other;
        int limit;
        int expected;
    };
    // Past the limit the result is the limit plus one, however large the real difference: 100
    // changed pixels with a limit of 16 give 17, and 1024 with a limit of 0 give 1.
    const Case cases[] = {
        {kBase, 1024, 0},           {changed(0, 1), 1024, 1}, {changed(0, 16), 1024, 16},
        {changed(0, 16), 16, 16},   {changed(0, 17), 16, 17}, {changed(0, 100), 16, 17},
        {allChanged(), 1024, 1024}, {allChanged(), 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(kp::tilePixelDifference(kBase, c.other, c.limit), c.expected);
        EXPECT_EQ(kp::tilePixelDifference(c.other, kBase, c.limit), c.expected);
    }
}

TEST(NearTiles, PairsWithinTheLimitOrderedByDifferenceThenTiles) {
    // 0 the base; 1, 2, 3 the base with 1, 16 and 17 pixels changed (each change a part of the next);
    // 4 equal to the base; 5 differing from every other tile in every pixel.
    const kp::TileBank bank =
        bankOf({kBase, changed(0, 1), changed(0, 16), changed(0, 17), kBase, allChanged()});
    struct Case {
        int n;
        std::vector<NearTilePair> pairs;
    };
    // Differences follow from the nesting: tiles 1 and 2 have 1 and 16 changed pixels and so
    // differ in 15. Tile 4 repeats the differences of tile 0. At 1024 nothing is left out, and six
    // tiles give 6 x 5 / 2 = 15 pairs.
    const Case cases[] = {
        {0, {{0, 4, 0}}},
        {1, {{0, 4, 0}, {0, 1, 1}, {1, 4, 1}, {2, 3, 1}}},
        {16, {{0, 4, 0}, {0, 1, 1}, {1, 4, 1}, {2, 3, 1}, {1, 2, 15}, {0, 2, 16}, {1, 3, 16}, {2, 4, 16}}},
        {1024,
         {{0, 4, 0},
          {0, 1, 1},
          {1, 4, 1},
          {2, 3, 1},
          {1, 2, 15},
          {0, 2, 16},
          {1, 3, 16},
          {2, 4, 16},
          {0, 3, 17},
          {3, 4, 17},
          {0, 5, 1024},
          {1, 5, 1024},
          {2, 5, 1024},
          {3, 5, 1024},
          {4, 5, 1024}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(kp::nearTilePairs(bank, c.n), c.pairs);
    }
    EXPECT_TRUE(kp::nearTilePairs(bankOf({kBase, allChanged()}), 16).empty());
    EXPECT_TRUE(kp::nearTilePairs(bankOf({kBase}), 1024).empty());
    EXPECT_TRUE(kp::nearTilePairs(kp::TileBank{}, 16).empty());
}

// The index must not miss a pair: random banks of near copies, with their changes anywhere in the tile,
// against comparing every pair, for the pairs and for merging.
TEST(NearTiles, TheIndexFindsWhatComparingEveryPairFinds) {
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        std::mt19937 rng(seed);
        std::vector<kp::Tile> tiles;
        for (int i = 0; i < 60; ++i) {
            kp::Tile t;
            // The first tile has nothing to copy from, and testing for that first also avoids a
            // remainder by zero below.
            if (tiles.empty() || rng() % 3 == 0) {
                for (auto& b : t)
                    b = std::uint8_t(rng() % 4); // few colours, so unrelated tiles share runs too
            } else {
                t = tiles[rng() % tiles.size()];
                // At most 39 pixels are redrawn; a place may be hit twice or get its old value
                // back, so the real difference can be smaller.
                for (unsigned k = rng() % 40; k > 0; --k)
                    t[rng() % kp::kTileBytes] = std::uint8_t(rng());
            }
            tiles.push_back(t);
        }
        const kp::TileBank bank = bankOf(tiles);
        const std::vector<NearTilePair> all = everyPair(bank);
        for (int n : {0, 1, 3, 16, 33, 127, 128, 600}) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << ", at most " << n);
            const std::vector<NearTilePair> expected = within(all, n);
            EXPECT_EQ(kp::nearTilePairs(bank, n), expected);
            // Only the first few kept, the count of all still given.
            for (std::size_t keep : {0, 1, 5}) {
                // Starts away from zero, so a count left unset is noticed when no pair is near
                // enough.
                std::size_t found = 99;
                const std::vector<NearTilePair> first = kp::nearTilePairs(bank, n, keep, found);
                EXPECT_EQ(found, expected.size());
                EXPECT_EQ(first, std::vector<NearTilePair>(
                                     expected.begin(),
                                     expected.begin() + std::ptrdiff_t(std::min(keep, expected.size()))));
            }
            // Merging: the lowest kept tile near each tile, the kept ones found in order.
            std::vector<std::int32_t> target(tiles.size());
            std::vector<bool> kept(tiles.size(), false);
            // Tiles are decided in rising order, so the fate of every lower tile is known when
            // tile t is reached. The list still runs by first tile, not by difference, so the
            // first hit is the lowest kept tile.
            for (std::size_t t = 0; t < tiles.size(); ++t) {
                target[t] = std::int32_t(t);
                for (const NearTilePair& p : all)
                    if (std::size_t(p.second) == t && p.difference <= n && kept[std::size_t(p.first)]) {
                        target[t] = p.first;
                        break;
                    }
                // A merged tile is not kept and cannot be a target later, which prevents chains of
                // merges.
                kept[t] = target[t] == std::int32_t(t);
            }
            EXPECT_EQ(kp::nearestKeptTiles(bank, n), target);
        }
    }
}

TEST(NearTiles, EachTileMergesIntoTheLowestKeptTileNearIt) {
    struct Case {
        const char* name;
        std::vector<kp::Tile> tiles;
        int n;
        std::vector<std::int32_t> target;
    };
    // In the chain, C differs from A in 20 pixels and from B in 10. At 16, B is already gone when
    // C is tried, so C stays; at 20, C reaches A directly. A limit of 1023 is one short of merging
    // completely different tiles, and 1024 merges everything into tile 0.
    const Case cases[] = {
        // C is near B and B near A, but C is not near A: B merges into A, so C stays.
        {"a chain", {kBase, changed(0, 10), changed(0, 20)}, 16, {0, 0, 2}},
        {"a chain, near enough", {kBase, changed(0, 10), changed(0, 20)}, 20, {0, 0, 0}},
        // T is near both kept tiles X and A and takes the lower.
        {"near two kept tiles", {changed(0, 20), kBase, changed(0, 10)}, 16, {0, 1, 0}},
        {"equal tiles only", {kBase, changed(0, 1), kBase, changed(0, 1)}, 0, {0, 1, 0, 1}},
        {"far apart", {kBase, allChanged()}, 1023, {0, 1}},
        {"every tile near", {kBase, allChanged(), changed(5, 500)}, 1024, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kp::nearestKeptTiles(bankOf(c.tiles), c.n), c.target);
    }
}

TEST(NearTiles, MergingRenumbersEveryCellAndCompacts) {
    kp::KpDocument doc;
    doc.tiles = bankOf({kBase, changed(0, 10), changed(0, 20), allChanged()});
    doc.terrains = {terrain(2, 2, {0, 1, 2, 3}, {1, kNoTile, 2, 1}, {1, 2, 3, 4}),
                    terrain(1, 1, {1}, {3}, {9})};
    // Tile 1 is 10 pixels from tile 0 and merges; tile 2 is 20 away and stays. With one tile gone,
    // old numbers 2 and 3 become 1 and 2, so the ground cells 0, 1, 2, 3 turn into 0, 0, 1, 2.
    // Attributes and empty cells are untouched.
    EXPECT_EQ(kp::mergeNearTiles(doc, 16), 1);
    EXPECT_EQ(doc.tiles, (std::vector<kp::Tile>{kBase, changed(0, 20), allChanged()}));
    EXPECT_EQ(doc.terrains,
              (std::vector<kp::Terrain>{terrain(2, 2, {0, 0, 1, 2}, {0, kNoTile, 1, 0}, {1, 2, 3, 4}),
                                        terrain(1, 1, {0}, {2}, {9})}));
}

// With no pixels allowed to differ, merging is sharing equal tiles.
TEST(NearTiles, MergingAtZeroIsSharingEqualTiles) {
    for (std::uint32_t seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        kp::KpDocument doc;
        const int count = 1 + int(rng() % 80);
        // Six patterns at most among up to 80 tiles, so any bank of more than six has equal ones.
        for (int i = 0; i < count; ++i)
            doc.tiles.push_back(patternTile(int(rng() % 6)));
        // References are drawn at random, so some tiles may stay unused; both functions must treat
        // those alike too.
        std::uniform_int_distribution<int> ref(-1, count - 1);
        kp::Terrain t = kp::Terrain::blank(9, 9);
        for (std::size_t c = 0; c < t.cellCount(); ++c) {
            t.ground[c] = kp::TileRef(ref(rng));
            t.top[c] = kp::TileRef(ref(rng));
        }
        doc.terrains.push_back(std::move(t));
        // Copied once the document is complete, so both functions start from the same state.
        kp::KpDocument shared = doc;
        EXPECT_EQ(kp::mergeNearTiles(doc, 0), kp::shareEqualTiles(shared));
        EXPECT_EQ(doc.tiles, shared.tiles);
        EXPECT_EQ(doc.terrains, shared.terrains);
    }
}
