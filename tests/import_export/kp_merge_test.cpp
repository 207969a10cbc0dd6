// KP merge: sharing equal tiles, turning and re-colouring incoming tiles, failures.

#include "document/kp_reader.h"
#include "import_export/kp_merge.h"
#include "support/kp_bytes.h"
#include "support/recording_host.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>

namespace {

using kp::kNoTile;
using kp::MergeResult;
using kptest::FileSpec;
using kptest::patternTile;
using kptest::terrain;

using kptest::RecordingHost;

// Documents are built through the real reader from file bytes, so header and palette are filled as
// for an opened file. A failed read is reported but does not stop the test.
kp::KpDocument read(const std::vector<std::uint8_t>& bytes) {
    kp::KpDocument doc;
    EXPECT_TRUE(kp::readKp(bytes, doc).ok());
    return doc;
}

// Whole rows swap places, row 0 with row 31, while the pixels within a row keep their order. This
// is a vertical flip, not a rotation.
kp::Tile flipped(const kp::Tile& t) {
    kp::Tile out;
    for (int r = 0; r < 32; ++r)
        std::copy_n(t.begin() + r * 32, 32, out.begin() + (31 - r) * 32);
    return out;
}

// Each of the three tiles is named by some cell. That matters because a merge brings over just the
// tiles that cells name.
FileSpec threeTiles() {
    FileSpec s;
    s.tiles = {patternTile(0), patternTile(1), patternTile(2)};
    s.terrains = {terrain(2, 1, {0, 1}, {kNoTile, 2}, {5, 0}), terrain(1, 1, {2}, {kNoTile}, {7})};
    return s;
}

TEST(KpMerge, TheSameFileSharesEveryTile) {
    const auto bytes = kptest::brixFile(threeTiles());
    kp::KpDocument doc = read(bytes);
    const kp::KpDocument before = doc;
    RecordingHost host;
    std::string failure;

    EXPECT_EQ(kp::mergeKp(doc, read(bytes), host, failure), MergeResult::Merged);

    EXPECT_TRUE(host.told.isEmpty()) << "no palette message";
    EXPECT_EQ(doc.tiles, before.tiles);
    // Tiles are shared but terrains are not: the incoming two are appended even though they equal
    // the first two. Their tile references stay the same because each tile finds itself at its own
    // index.
    ASSERT_EQ(doc.terrainCount(), 4);
    EXPECT_EQ(doc.terrains[2], before.terrains[0]);
    EXPECT_EQ(doc.terrains[3], before.terrains[1]);
    EXPECT_EQ(doc.bitmapInfo, before.bitmapInfo);
}

TEST(KpMerge, SharesWithTheLowestEqualTileAndAppendsTheRest) {
    const kp::Tile a = patternTile(10), b = patternTile(11), x = patternTile(12), unused = patternTile(13);
    FileSpec mine;
    // Tile a is stored twice, at 0 and 2, so that the test can tell the lowest match from a later
    // one.
    mine.tiles = {a, b, a};
    mine.terrains = {terrain(3, 1, {0, 1, 2}, {kNoTile, kNoTile, kNoTile}, {0, 0, 0})};
    FileSpec theirs;
    theirs.tiles = {b, unused, a, x, x};
    theirs.terrains = {terrain(2, 2, {0, 2, 3, 4}, {4, kNoTile, 3, 0}, {1, 2, 3, 4})};
    kp::KpDocument doc = read(kptest::brixFile(mine));
    RecordingHost host;
    std::string failure;

    ASSERT_EQ(kp::mergeKp(doc, read(kptest::brixFile(theirs)), host, failure), MergeResult::Merged);

    // b -> 1, a -> 0 (not 2), the two equal x tiles are both added, the unused tile is not.
    EXPECT_EQ(doc.tiles, (std::vector<kp::Tile>{a, b, a, x, x}));
    ASSERT_EQ(doc.terrainCount(), 2);
    // The document had three tiles, so the two x tiles land at 3 and 4; the skipped unused tile
    // leaves no gap. The ground {0, 2, 3, 4} becomes {1, 0, 3, 4}, and the top reference 0 becomes
    // 1. The second x is not matched with the first, which was added during the same merge.
    EXPECT_EQ(doc.terrains[1], terrain(2, 2, {1, 0, 3, 4}, {4, kNoTile, 3, 1}, {1, 2, 3, 4}));
}

TEST(KpMerge, TilesAreTurnedWhenTheHeightsDiffer) {
    // A positive height means rows stored bottom-up, a negative one top-down. The document has
    // -32, so incoming tiles are flipped for 32 and copied as they are for -32.
    for (const std::int32_t height : {32, -32}) {
        SCOPED_TRACE(height);
        FileSpec mine = threeTiles(), theirs = threeTiles();
        theirs.height = height;
        // These patterns differ from the document's own, so all three are appended and tile i can
        // be looked up at 3 + i.
        theirs.tiles = {patternTile(5), patternTile(6), patternTile(7)};
        kp::KpDocument doc = read(kptest::brixFile(mine));
        RecordingHost host;
        std::string failure;
        ASSERT_EQ(kp::mergeKp(doc, read(kptest::brixFile(theirs)), host, failure), MergeResult::Merged);
        ASSERT_EQ(doc.tileCount(), 6);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(doc.tiles[std::size_t(3 + i)],
                      height == 32 ? flipped(patternTile(5 + i)) : patternTile(5 + i));
        EXPECT_EQ(doc.bitmapInfo.header.height, -32);
    }
}

TEST(KpMerge, ADifferentPaletteIsToldAndEveryPixelMapped) {
    // Our palette holds entry 3's colour again at entry 9; their palette differs only in one reserved byte.
    auto mine = kptest::brixFile(threeTiles());
    // Palette entries start at byte 60 and take four bytes each. Entry 3 at bytes 72 to 74 is
    // copied over entry 9 at 96 to 98, and the reserved byte is left out.
    for (int k = 0; k < 3; ++k)
        mine[60 + 4 * 9 + std::size_t(k)] = mine[60 + 4 * 3 + std::size_t(k)];
    auto theirs = mine;
    // Byte 60 + 800 + 3 = 863 is the reserved byte of entry 200. All colours still agree, yet this
    // alone must count as a different palette.
    theirs[60 + 4 * 200 + 3] = 1;
    kp::KpDocument doc = read(mine);
    const kp::Palette palette = doc.palette();
    RecordingHost host;
    std::string failure;

    ASSERT_EQ(kp::mergeKp(doc, read(theirs), host, failure), MergeResult::Merged);

    ASSERT_EQ(host.told.size(), 1);
    EXPECT_EQ(host.told[0],
              (kp::PromptMessage{"The palette is different. Using dither algorithm to make it fit.",
                                 "Checking palettes", kp::PromptIcon::Warning}));
    EXPECT_EQ(doc.palette(), palette);
    ASSERT_EQ(doc.tileCount(), 6) << "mapped tiles no longer equal ours";
    for (int i = 0; i < 3; ++i) {
        // Mapping goes by colour and takes the lowest entry that has it, so index 9 turns into 3
        // and the other indices map to themselves.
        kp::Tile want = patternTile(i);
        for (std::uint8_t& p : want)
            p = p == 9 ? 3 : p;
        EXPECT_EQ(doc.tiles[std::size_t(3 + i)], want);
    }
}

TEST(KpMerge, AFileThatCannotBeMergedAddsNothing) {
    FileSpec noTerrains = threeTiles();
    noTerrains.terrains.clear();
    FileSpec noTiles;
    noTiles.terrains = {terrain(1, 1, {kNoTile}, {kNoTile}, {0})};
    FileSpec big;
    big.tiles.resize(40);
    big.terrains = {terrain(40, 1, {}, {}, std::vector<std::uint8_t>(40))};
    for (int i = 0; i < 40; ++i) {
        big.tiles[std::size_t(i)] = patternTile(100 + i);
        big.terrains[0].ground.push_back(kp::TileRef(i));
        big.terrains[0].top.push_back(kNoTile);
    }
    struct Case {
        const char* name;
        kp::KpDocument incoming;
        std::size_t documentTiles;
    };
    // The first two cases keep the document's three tiles. In the last, 32730 tiles plus 40 new
    // ones would make 32770, and the limit is passed by two. All 40 are distinct and named by a
    // cell, so none can be shared or skipped.
    const Case cases[] = {{"no terrains", read(kptest::brixFile(noTerrains)), 3},
                          {"no tiles", read(kptest::brixFile(noTiles)), 3},
                          {"over 32768 tiles", read(kptest::brixFile(big)), 32730}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kp::KpDocument doc = read(kptest::brixFile(threeTiles()));
        doc.tiles.resize(c.documentTiles);
        // The copy is taken after the resize, so the comparison below covers the enlarged tile
        // list too.
        const kp::KpDocument before = doc;
        RecordingHost host;
        std::string failure;
        EXPECT_EQ(kp::mergeKp(doc, c.incoming, host, failure), MergeResult::Failed);
        EXPECT_FALSE(failure.empty());
        EXPECT_EQ(doc.tiles, before.tiles);
        EXPECT_EQ(doc.terrains, before.terrains);
        EXPECT_FALSE(doc.modified);
    }
}

TEST(KpMerge, AFileThatCannotBeReadIsDescribed) {
    auto bytes = kptest::brixFile(threeTiles());
    // The palette starts at byte 60 and takes 256 * 4 = 1024 bytes, which puts the tag right
    // behind it at 1084.
    bytes[1084] = 'X'; // the "BITS" tag
    QTemporaryDir dir;
    const std::string path = dir.filePath("bad.kp").toStdString();
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // mergeKpFile opens the path.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    kp::KpDocument doc = read(kptest::brixFile(threeTiles()));
    RecordingHost host;
    std::string failure;
    EXPECT_EQ(kp::mergeKpFile(doc, path, host, failure), MergeResult::Failed);
    EXPECT_NE(failure.find("BITS"), std::string::npos) << failure;
    EXPECT_EQ(doc.terrainCount(), 2);
}

TEST(KpMerge, StopsWithoutAChangeWhenTheWindowIsGone) {
    kp::KpDocument doc = read(kptest::brixFile(threeTiles()));
    const kp::KpDocument before = doc;
    RecordingHost host;
    // The same input merges when the window is open, so the closed window is the one cause of
    // Stopped, a result kept apart from Failed.
    host.windowOpen = false;
    std::string failure;
    EXPECT_EQ(kp::mergeKp(doc, read(kptest::brixFile(threeTiles())), host, failure), MergeResult::Stopped);
    EXPECT_EQ(doc.tiles, before.tiles);
    EXPECT_EQ(doc.terrains, before.terrains);
    EXPECT_FALSE(doc.modified);
}

} // namespace
