/*
 * Builds whole files in memory, in the Brix and the official layout, reads them and compares the
 * document with the spec they were made from. The 32-bit word at offset 4 picks the layout: 511
 * still means Brix, 512 official. A successful read also drops tiles that no cell names and
 * renumbers the rest. Files damaged by patching or cutting must fail and leave a document without
 * tiles or terrains. The last test checks that reading from disk and from memory agree.
 */
#include "support/kp_bytes.h"
#include "document/kp_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using kp::kNoTile;
using kptest::Bytes;
using kptest::FileSpec;
using kptest::patternTile;
using kptest::terrain;

namespace {

// Two tiles, a 2 x 1 and a 1 x 2 terrain; tile 0 on the ground, tile 1 on top.
FileSpec twoTerrains() {
    // Both tiles are named by some cell, so the compaction after reading drops nothing and the
    // tests can compare the document with this spec directly.
    FileSpec s;
    s.tiles = {patternTile(1), patternTile(2)};
    s.terrains = {terrain(2, 1, {0, kNoTile}, {kNoTile, 1}, {5, 0}),
                  terrain(1, 2, {1, 0}, {kNoTile, kNoTile}, {35, 7})};
    return s;
}

kp::Status read(const std::vector<std::uint8_t>& bytes, kp::KpDocument& doc, kp::KpVariant* v = nullptr) {
    return kp::readKp(bytes, doc, v);
}

} // namespace

TEST(KpReader, ReadsTheBrixLayout) {
    FileSpec contents = twoTerrains();
    contents.word = 256;
    contents.height = 32;
    kp::KpDocument doc;
    // Set beforehand to see that a successful read clears it.
    doc.modified = true;
    kp::KpVariant variant{};

    ASSERT_TRUE(read(kptest::brixFile(contents), doc, &variant).ok());

    EXPECT_EQ(variant, kp::KpVariant::Brix);
    EXPECT_EQ(doc.terrainType, 256);
    EXPECT_EQ(doc.bitmapInfo.header.size, 40u);
    EXPECT_EQ(doc.bitmapInfo.header.height, 32);
    EXPECT_EQ(doc.bitmapInfo.header.clrImportant, 256u);
    EXPECT_EQ(doc.palette()[10], (kp::PaletteEntry{10, 1, 245, 0}));
    EXPECT_EQ(doc.tiles, contents.tiles);
    EXPECT_EQ(doc.terrains, contents.terrains);
    EXPECT_TRUE(doc.loaded);
    EXPECT_FALSE(doc.modified);
}

// Tiles 0 and 2 are named by no cell, so the bank shrinks to tiles 1 and 3, which become 0 and 1.
// The ground goes from {3, none} to {1, none} and the top from {1, 3} to {0, 1}.
TEST(KpReader, CompactsTheBankAfterReading) {
    FileSpec contents;
    contents.tiles = {patternTile(0), patternTile(1), patternTile(2), patternTile(3)};
    contents.terrains = {terrain(2, 1, {3, kNoTile}, {1, 3}, {0, 0})};
    kp::KpDocument doc;
    ASSERT_TRUE(read(kptest::brixFile(contents), doc).ok());
    EXPECT_EQ(doc.tiles, (std::vector<kp::Tile>{patternTile(1), patternTile(3)}));
    EXPECT_EQ(doc.terrains[0].ground, (std::vector<kp::TileRef>{1, kNoTile}));
    EXPECT_EQ(doc.terrains[0].top, (std::vector<kp::TileRef>{0, 1}));
}

TEST(KpReader, ReadsTheOfficialLayoutWithAnyBlockLength) {
    for (int blockLength : {0, 3, 255}) {
        SCOPED_TRACE(blockLength);
        const FileSpec contents = twoTerrains();
        const auto bytes = kptest::officialFile(contents, std::uint8_t(blockLength));
        kp::KpDocument doc;
        kp::KpVariant variant{};

        ASSERT_TRUE(read(bytes, doc, &variant).ok());

        EXPECT_EQ(variant, kp::KpVariant::Official);
        // Offset 4 holds the block length and whatever follows it here, yet the document keeps the
        // four bytes as one little-endian number. The cast to unsigned keeps a top byte of 128 or
        // more from overflowing the shift.
        const std::int32_t rawWord =
            std::int32_t(bytes[4] | bytes[5] << 8 | bytes[6] << 16 | unsigned(bytes[7]) << 24);
        EXPECT_EQ(doc.terrainType, rawWord);
        EXPECT_EQ(doc.tiles, contents.tiles);
        EXPECT_EQ(doc.terrains, contents.terrains);
        // Every tile record carries its own palette; the last one read is kept.
        EXPECT_EQ(doc.palette()[0].green, 2);
    }
}

TEST(KpReader, OfficialCountsSitAfterTheBlock) {
    // Block length 3: the tile count is at offset 8 and, with two tiles, the terrain count at 4214.
    FileSpec contents = twoTerrains();
    auto bytes = kptest::officialFile(contents, 3);
    // Tag 4, length byte 1 and block 3 put the tile count at 8. After its two bytes come two
    // records of 2102 bytes each, and 10 + 4204 = 4214.
    EXPECT_EQ(bytes[8], 2);
    EXPECT_EQ(bytes[4214], 2);
    bytes[4214] = 1; // one terrain only: the second record is then trailing bytes, ignored
    kp::KpDocument doc;
    ASSERT_TRUE(read(bytes, doc).ok());
    EXPECT_EQ(doc.terrainCount(), 1);
}

TEST(KpReader, WordAtOffsetFourChoosesTheLayout) {
    FileSpec contents = twoTerrains();
    contents.word = 511;
    kp::KpDocument doc;
    kp::KpVariant variant{};
    ASSERT_TRUE(read(kptest::brixFile(contents), doc, &variant).ok());
    EXPECT_EQ(variant, kp::KpVariant::Brix);
    EXPECT_EQ(doc.terrainType, 511);

    // Block length 0 and two tiles make the bytes 00 02 00 and then the first BMP header byte.
    auto official = kptest::officialFile(twoTerrains(), 0);
    // With the top byte cleared the word is 00 02 00 00, low byte first, which is 512, one more
    // than the Brix word above.
    official[7] = 0;
    ASSERT_TRUE(read(official, doc, &variant).ok());
    EXPECT_EQ(variant, kp::KpVariant::Official);
    EXPECT_EQ(doc.terrainType, 512);
}

TEST(KpReader, IgnoresBytesAfterTheLastTerrain) {
    auto bytes = kptest::brixFile(twoTerrains());
    bytes.insert(bytes.end(), {'j', 'u', 'n', 'k'});
    kp::KpDocument doc;
    EXPECT_TRUE(read(bytes, doc).ok());
    EXPECT_EQ(doc.terrainCount(), 2);
}

TEST(KpReader, RefusesDamagedFiles) {
    const auto good = kptest::brixFile(twoTerrains());
    // Tag, word and two counts take 16 bytes; BMIF, 1064 bytes of header and palette and BITS
    // bring that to 1088, where the tiles start. In a terrain record the width is at 4, the height
    // at 5, the ground at 8 and, after two cells of two bytes, the top at 12.
    const std::size_t firstRecord = 1088 + 2 * 1024;
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    // Returns a changed copy, so each case has a single fault. offset + with.size() must stay
    // inside good, since std::copy does not grow the vector.
    auto patched = [&](std::size_t offset, std::vector<std::uint8_t> with) {
        auto b = good;
        std::copy(with.begin(), with.end(), b.begin() + long(offset));
        return b;
    };
    // FE FF is -2 with the low byte first, and in a bank of tiles 0 and 1 the first number past
    // the end is 2. The oversized counts have to be held against the bytes that are really there.
    const Case cases[] = {
        {"empty file", {}},
        {"wrong magic", patched(0, {'K', 'T', 'P', '1'})},
        {"no BMIF", patched(16, {'B', 'M', 'I', 'X'})},
        {"no BITS", patched(1084, {'B', 'I', 'T', 'Z'})},
        {"no TIL1", patched(firstRecord, {'T', 'I', 'L', '2'})},
        {"width 0", patched(firstRecord + 4, {0})},
        {"height 0", patched(firstRecord + 5, {0})},
        {"ground ref -2", patched(firstRecord + 8, {0xFE, 0xFF})},
        {"top ref past the bank", patched(firstRecord + 12, {2, 0})},
        {"huge tile count",
         Bytes().tag("KTP0").u32(0).u32(0x80000000u).u32(0).tag("BMIF").fill(1064, 0).tag("BITS").data()},
        {"tile count beyond the bytes", patched(8, {3})},
        {"terrain count beyond the bytes", patched(12, {0xFF, 0xFF, 0xFF, 0x7F})},
        {"official tile count beyond the bytes", Bytes().tag("KTP0").u8(0).u16(0xFFFF).fill(30, 0).data()},
        {"official block longer than the file", Bytes().tag("KTP0").u8(200).fill(20, 1).data()},
    };
    for (const Case& c : cases) {
        kp::KpDocument doc;
        const kp::Status s = read(c.bytes, doc);
        EXPECT_FALSE(s.ok()) << c.name;
        EXPECT_FALSE(s.error().empty()) << c.name;
        EXPECT_EQ(doc.tileCount(), 0) << c.name;
        EXPECT_EQ(doc.terrainCount(), 0) << c.name;
        EXPECT_FALSE(doc.loaded) << c.name;
    }
}

TEST(KpReader, RefusesEveryTruncation) {
    for (bool official : {false, true}) {
        const auto whole =
            official ? kptest::officialFile(twoTerrains(), 3) : kptest::brixFile(twoTerrains());
        // Stops one short of the whole length, which would succeed. ASSERT ends the test at the
        // first length wrongly accepted instead of reporting thousands.
        for (std::size_t length = 0; length < whole.size(); ++length) {
            const std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + long(length));
            kp::KpDocument doc;
            ASSERT_FALSE(read(cut, doc).ok()) << (official ? "official" : "brix") << " cut at " << length;
            ASSERT_EQ(doc.terrainCount(), 0);
        }
    }
}

TEST(KpReader, FailureAfterSuccessLeavesTheEmptyDocument) {
    kp::KpDocument doc;
    ASSERT_TRUE(read(kptest::brixFile(twoTerrains()), doc).ok());
    doc.filePath = "/somewhere/a.kp";

    // This file fails at its BITS tag, after its word and palette were taken.
    FileSpec other = twoTerrains();
    other.word = 2;
    other.paletteSeed = 77;
    auto bad = kptest::brixFile(other);
    bad[1084] = 'X';

    EXPECT_FALSE(read(bad, doc).ok());
    // The failed read clears the bank, the terrains, the path and the loaded mark, but the word
    // and palette it had taken from the new file remain.
    EXPECT_EQ(doc.tileCount(), 0);
    EXPECT_EQ(doc.terrainCount(), 0);
    EXPECT_TRUE(doc.filePath.empty());
    EXPECT_FALSE(doc.loaded);
    EXPECT_EQ(doc.terrainType, 2);
    EXPECT_EQ(doc.palette()[0].green, 77);
}

TEST(KpReader, ReportsFilesThatCannotBeRead) {
    kp::KpDocument doc;
    EXPECT_FALSE(kp::readKpFile("/nonexistent/dir/none.kp", doc).ok());
    // A folder exists and can even be opened for reading on Linux, so the exact text shows that
    // its kind was looked at.
    const kp::Status dir = kp::readKpFile("/tmp", doc);
    EXPECT_FALSE(dir.ok());
    EXPECT_EQ(dir.error(), "not a regular file");
}

TEST(KpReader, ReadsFilesExactlyAsBytesInMemory) {
    // Big enough that the tile bank bypasses the read buffer, plus the official layout's seek and skips.
    FileSpec big;
    for (int i = 0; i < 200; ++i)
        big.tiles.push_back(patternTile(i));
    kp::Terrain wide = kp::Terrain::blank(255, 255);
    // The 65,025 cells go through all 200 tiles, so compaction keeps the whole bank and the
    // comparison covers it.
    for (std::size_t i = 0; i < wide.cellCount(); ++i)
        wide.ground[i] = kp::TileRef(i % 200), wide.attributes[i] = std::uint8_t(i);
    big.terrains = {wide, kp::Terrain::blank(1, 1)};
    FileSpec official = twoTerrains();
    // No terrain names the 38 tiles added here, so compaction has work to do after both ways of
    // reading.
    official.tiles.resize(40, patternTile(3));

    const std::vector<std::uint8_t> files[] = {
        kptest::brixFile(big),
        kptest::officialFile(official, 255),
        kptest::officialFile(official, 1),
    };
    const auto path =
        std::filesystem::temp_directory_path() / ("kp_reader_test_" + std::to_string(::getpid()));
    for (const auto& bytes : files) {
        // One byte short cuts into the last terrain, so both ways have to fail.
        for (std::size_t length : {bytes.size(), bytes.size() - 1}) {
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), long(length));
            kp::KpDocument fromMemory, fromFile;
            const bool inMemory = kp::readKp({bytes.data(), length}, fromMemory).ok();
            EXPECT_EQ(kp::readKpFile(path, fromFile).ok(), inMemory) << length;
            EXPECT_EQ(inMemory, length == bytes.size());
            // Compared after failures too: both ways must leave the same document behind.
            EXPECT_EQ(fromFile.terrainType, fromMemory.terrainType);
            EXPECT_EQ(fromFile.bitmapInfo, fromMemory.bitmapInfo);
            EXPECT_EQ(fromFile.tiles, fromMemory.tiles);
            EXPECT_EQ(fromFile.terrains, fromMemory.terrains);
        }
    }
    std::filesystem::remove(path);
}
