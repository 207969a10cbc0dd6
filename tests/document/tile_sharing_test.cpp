/*
 * Checks shareEqualTiles, which works in place: it points cells at the lowest tile of the same
 * picture, drops the tiles left over and returns how many went. The table cases build a file from
 * one spec, read it, share its tiles and compare document and saved bytes with a second,
 * handwritten spec. The random cases work out the wanted bank from the document itself. Both take
 * cellPictures before and after the call, so a wrong renumbering shows even where the bank looks
 * right.
 */
#include "support/kp_bytes.h"
#include "document/kp_reader.h"
#include "document/kp_writer.h"
#include "document/tile_sharing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

using kp::kNoTile;
using kptest::FileSpec;
using kptest::patternTile;
using kptest::terrain;

namespace {

// Tiles given by pattern seed: equal seeds make equal tiles.
std::vector<kp::Tile> tilesOf(const std::vector<int>& seeds) {
    std::vector<kp::Tile> tiles;
    for (int seed : seeds)
        tiles.push_back(patternTile(seed));
    return tiles;
}

FileSpec tileset(const std::vector<int>& seeds, std::vector<kp::Terrain> terrains) {
    FileSpec s;
    s.tiles = tilesOf(seeds);
    s.terrains = std::move(terrains);
    return s;
}

// The bytes each cell shows in each layer, by terrain, layer and cell; empty for no tile.
std::vector<std::vector<std::uint8_t>> cellPictures(const kp::KpDocument& doc) {
    // Tile numbers stay out of the result, so renumbering the bank leaves it unchanged as long as
    // each cell still shows the same bytes.
    std::vector<std::vector<std::uint8_t>> pictures;
    for (const kp::Terrain& t : doc.terrains)
        for (const auto* layer : {&t.ground, &t.top})
            for (kp::TileRef ref : *layer) {
                // Must come before the range check: kNoTile is negative and would otherwise be
                // taken for a bad reference.
                if (ref == kNoTile) {
                    pictures.emplace_back();
                } else if (ref < 0 || std::size_t(ref) >= doc.tiles.size()) {
                    pictures.push_back({0xEE}); // a reference past the bank shows no picture of its own
                } else {
                    const kp::Tile& tile = doc.tiles[std::size_t(ref)];
                    pictures.emplace_back(tile.begin(), tile.end());
                }
            }
    return pictures;
}

} // namespace

TEST(TileSharing, EveryCellNamesTheLowestEqualTileAndTheBankKeepsOneOfEach) {
    struct Case {
        const char* name;
        FileSpec before;
        FileSpec after;
        std::int32_t removed;
    };
    // In the three-equal case the bank holds seeds 5, 4, 5, 5, 4. Tiles 2 and 3 give way to 0 and
    // tile 4 to 1, so ground 3, 2, 4, 1 becomes 0, 0, 1, 1 and three tiles go. Attributes are the
    // same on both sides.
    const Case cases[] = {
        {"no equal tiles", tileset({0, 1, 2}, {terrain(2, 1, {0, 1}, {2, kNoTile}, {3, 4})}),
         tileset({0, 1, 2}, {terrain(2, 1, {0, 1}, {2, kNoTile}, {3, 4})}), 0},
        {"equal tiles in the ground layer",
         tileset({0, 1, 0}, {terrain(3, 1, {2, 1, 0}, {kNoTile, kNoTile, kNoTile}, {0, 1, 2})}),
         tileset({0, 1}, {terrain(3, 1, {0, 1, 0}, {kNoTile, kNoTile, kNoTile}, {0, 1, 2})}), 1},
        // Tile 2 goes; tile 3 moves down to fill its place.
        {"equal tiles only in the top layer", tileset({3, 1, 3, 2}, {terrain(2, 1, {1, 3}, {2, 0}, {7, 8})}),
         tileset({3, 1, 2}, {terrain(2, 1, {1, 2}, {0, 0}, {7, 8})}), 1},
        {"three equal tiles map to the lowest",
         tileset({5, 4, 5, 5, 4}, {terrain(2, 2, {3, 2, 4, 1}, {0, 4, kNoTile, 3}, {1, 2, 3, 4}),
                                   terrain(1, 1, {3}, {2}, {9})}),
         tileset({5, 4}, {terrain(2, 2, {0, 0, 1, 1}, {0, 1, kNoTile, 0}, {1, 2, 3, 4}),
                          terrain(1, 1, {0}, {0}, {9})}),
         3},
        {"empty cells stay empty",
         tileset({6, 6}, {terrain(3, 1, {kNoTile, 1, 0}, {kNoTile, kNoTile, 1}, {0, 0, 0})}),
         tileset({6}, {terrain(3, 1, {kNoTile, 0, 0}, {kNoTile, kNoTile, 0}, {0, 0, 0})}), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kp::KpDocument doc;
        ASSERT_TRUE(kp::readKp(kptest::brixFile(c.before), doc).ok());
        // Sharing also drops tiles that no cell uses, so the removed counts stand for repeats
        // alone only while each fixture tile is named by some cell.
        ASSERT_EQ(doc.tiles.size(), c.before.tiles.size()) << "every fixture tile is in use";
        const auto pictures = cellPictures(doc);

        EXPECT_EQ(kp::shareEqualTiles(doc), c.removed);

        EXPECT_EQ(doc.tiles, c.after.tiles);
        EXPECT_EQ(doc.terrains, c.after.terrains);
        EXPECT_EQ(cellPictures(doc), pictures);
        EXPECT_FALSE(doc.modified) << "the caller sets the flag";
        std::vector<std::uint8_t> saved;
        ASSERT_TRUE(kp::encodeKp(doc, saved).ok());
        EXPECT_EQ(saved, kptest::brixFile(c.after));
    }
}

TEST(TileSharing, RandomDocumentsKeepEveryPictureAndOneTileOfEach) {
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        kp::KpDocument doc;
        // Few distinct pictures among many tiles, so most tiles have equals; some tiles go unused.
        const int distinct = 1 + int(rng() % 12);
        const int count = 1 + int(rng() % 200);
        for (int i = 0; i < count; ++i)
            doc.tiles.push_back(patternTile(int(rng() % unsigned(distinct))));
        // Both bounds are included: -1 gives an empty cell and count - 1 the last tile.
        std::uniform_int_distribution<int> ref(-1, count - 1);
        for (int k = 0; k < 3; ++k) {
            kp::Terrain t = kp::Terrain::blank(1 + int(rng() % 9), 1 + int(rng() % 9));
            for (std::size_t c = 0; c < t.cellCount(); ++c) {
                t.ground[c] = kp::TileRef(ref(rng));
                t.top[c] = kp::TileRef(ref(rng));
            }
            doc.terrains.push_back(std::move(t));
        }
        const auto pictures = cellPictures(doc);
        std::set<kp::Tile> used;
        for (const kp::Terrain& t : doc.terrains)
            for (const auto* layer : {&t.ground, &t.top})
                for (kp::TileRef r : *layer)
                    if (r != kNoTile)
                        used.insert(doc.tiles[std::size_t(r)]);
        // Each picture in use once, where it first stood in the bank.
        std::vector<kp::Tile> expected;
        // The place comes from the first copy of a picture, even if no cell names that copy. With
        // seeds 5, 4, 5 and cells naming only tiles 1 and 2, the result is 5, 4 and not 4, 5.
        for (const kp::Tile& tile : doc.tiles)
            if (used.count(tile) && std::find(expected.begin(), expected.end(), tile) == expected.end())
                expected.push_back(tile);

        // The count covers unused tiles as well as repeats.
        EXPECT_EQ(kp::shareEqualTiles(doc), count - std::int32_t(expected.size()));

        EXPECT_EQ(doc.tiles, expected);
        EXPECT_EQ(cellPictures(doc), pictures);
    }
}
