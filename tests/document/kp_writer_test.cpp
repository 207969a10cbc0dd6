/*
 * Checks that documents survive encoding and reading, and that saving to disk either succeeds
 * whole or changes nothing. The encoder's output is compared with fixture bytes built from a
 * FileSpec and with what the reader makes of it; files on disk are then compared with the
 * encoder's output for the same document. Tests of the bytes alone need no folder, while those
 * that save run in a fixture with a temporary folder of their own. Random documents are compacted
 * first, because tiles that no cell refers to do not survive a trip through a file.
 */
#include "document/compaction.h"
#include "document/kp_reader.h"
#include "document/kp_writer.h"
#include "support/kp_bytes.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <sys/resource.h>
#include <unistd.h>

namespace fs = std::filesystem;
using kp::kNoTile;
using kptest::FileSpec;
using kptest::patternTile;
using kptest::terrain;

namespace {

// A failure is recorded but the function still returns, since the ASSERT macros cannot be used in
// a function that returns a value.
std::vector<std::uint8_t> encode(const kp::KpDocument& doc) {
    std::vector<std::uint8_t> out;
    EXPECT_TRUE(kp::encodeKp(doc, out).ok());
    return out;
}

// A file that cannot be opened gives an empty vector, so a comparison with the wanted bytes fails
// instead of crashing.
std::vector<std::uint8_t> fileBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The stream truncates an existing file and is closed at the end of the statement, so the bytes
// can be read back from the next line on.
void putFile(const fs::path& p, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
}

kp::KpDocument documentFrom(const FileSpec& s) {
    kp::KpDocument doc;
    EXPECT_TRUE(kp::readKp(kptest::brixFile(s), doc).ok());
    return doc;
}

// The process id and the test name keep the folders of tests running side by side apart.
class TempDir : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("kp_writer_test_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run with the same process id may have left; a missing folder
        // is no error.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }
    fs::path path(const char* name) const { return m_dir / name; }
    // Counts whatever lies directly in the folder, hidden names included, which is how the tests
    // notice a forgotten temporary file.
    std::size_t entries() const { return std::size_t(std::distance(fs::directory_iterator(m_dir), {})); }

    fs::path m_dir;
};

// A random document with terrains of the given sizes; every reference is valid.
kp::KpDocument randomDocument(std::uint32_t seed, std::int32_t height, int tileCount,
                              const std::vector<std::pair<int, int>>& sizes) {
    std::mt19937 rng(seed);
    kp::KpDocument doc;
    doc.terrainType = kp::kUrban;
    doc.bitmapInfo.header = kp::BitmapInfo::editorHeader();
    doc.bitmapInfo.header.height = height;
    for (auto& e : doc.palette())
        e = {std::uint8_t(rng()), std::uint8_t(rng()), std::uint8_t(rng()), 0};
    doc.tiles.resize(std::size_t(tileCount));
    for (std::size_t i = 0; i < doc.tiles.size(); ++i)
        for (auto& b : doc.tiles.edit(i))
            b = std::uint8_t(rng());
    // With a tile count of 0 the range is -1 to -1, still legal, and every cell stays without a
    // tile.
    std::uniform_int_distribution<int> ref(-1, tileCount - 1);
    for (auto [w, h] : sizes) {
        kp::Terrain t = kp::Terrain::blank(w, h);
        for (std::size_t i = 0; i < t.cellCount(); ++i) {
            t.ground[i] = kp::TileRef(ref(rng));
            t.top[i] = kp::TileRef(ref(rng));
            t.attributes[i] = std::uint8_t(rng() % 36);
        }
        doc.terrains.push_back(std::move(t));
    }
    // Without this, the tiles read back could be fewer and numbered differently, and the round
    // trip comparisons would fail.
    kp::compactTileBank(doc.tiles, doc.terrains);
    return doc;
}

TEST(KpWriter, EmptyDocumentIsTheHeadAlone) {
    kp::KpDocument doc;
    doc.bitmapInfo.header = kp::BitmapInfo::editorHeader();
    const auto bytes = encode(doc);
    FileSpec expected;
    expected.paletteSeed = 0;
    ASSERT_EQ(bytes.size(), 1088u);
    // The palette differs from the fixture's, so compare the parts around it.
    const auto fixture = kptest::brixFile(expected);
    // The 1088 bytes split into 60 before the palette, 1024 of palette and 4 after it, so these
    // two checks cover everything else.
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + 60, fixture.begin()));
    EXPECT_TRUE(std::equal(bytes.end() - 4, bytes.end(), fixture.end() - 4));

    kp::KpDocument back;
    // Set beforehand so that the check below proves the reader clears it.
    back.modified = true;
    ASSERT_TRUE(kp::readKp(bytes, back).ok());
    EXPECT_EQ(back.tileCount(), 0);
    EXPECT_EQ(back.terrainCount(), 0);
    EXPECT_TRUE(back.loaded);
    EXPECT_FALSE(back.modified);
}

TEST(KpWriter, WritesTheBrixLayoutByteForByte) {
    // One tile and one 2 x 1 terrain: 1088 + 1024 + 18 bytes; the record's type bytes follow the word.
    const std::pair<std::uint32_t, std::uint8_t> wordAndCode[] = {{0, 0}, {1, 1}, {2, 2}, {256, 3}, {7, 3}};
    // Words 256 and 7 share type code 3, so the document has to keep the word itself; the code
    // alone could not give both files back.
    for (auto [word, code] : wordAndCode) {
        FileSpec contents;
        contents.word = word;
        contents.typeCode = code;
        contents.tiles = {patternTile(4)};
        contents.terrains = {terrain(2, 1, {0, kNoTile}, {kNoTile, kNoTile}, {5, 0})};
        const auto bytes = encode(documentFrom(contents));
        EXPECT_EQ(bytes.size(), 1088u + 1024 + 18);
        EXPECT_EQ(bytes, kptest::brixFile(contents)) << "word " << word;
    }
}

TEST(KpWriter, RoundTripsGeneratedDocuments) {
    struct Case {
        const char* name;
        std::int32_t height;
        int tiles;
        std::vector<std::pair<int, int>> sizes;
    };
    // The sign of the height follows the Windows bitmap convention, negative for rows stored from
    // the top; the tiles must come back equal either way.
    const Case cases[] = {
        {"empty bank and list", -32, 0, {}},
        {"bottom-up tiles", 32, 40, {{3, 5}, {1, 1}}},
        {"largest terrain", -32, 300, {{255, 255}}},
        {"single cells", -32, 2, {{1, 1}, {1, 1}, {1, 1}}},
    };
    for (const Case& c : cases) {
        const kp::KpDocument doc = randomDocument(42, c.height, c.tiles, c.sizes);
        const auto bytes = encode(doc);
        kp::KpDocument back;
        ASSERT_TRUE(kp::readKp(bytes, back).ok()) << c.name;
        EXPECT_EQ(back.terrainType, doc.terrainType) << c.name;
        EXPECT_EQ(back.bitmapInfo, doc.bitmapInfo) << c.name;
        EXPECT_EQ(back.tiles, doc.tiles) << c.name;
        EXPECT_EQ(back.terrains, doc.terrains) << c.name;
        // A second encoding would also show a change in written parts that the comparisons above
        // leave out.
        EXPECT_EQ(encode(back), bytes) << c.name;
    }
}

TEST(KpWriter, DropsUnusedTilesOnTheWayThrough) {
    // A file with unreferenced tiles comes out smaller, and every cell still shows the same picture.
    FileSpec contents;
    contents.tiles = {patternTile(0), patternTile(1), patternTile(2)};
    // Cells use tile 2 alone, so tiles 0 and 1 go, 1024 bytes each, and the reference 2 has to be
    // renumbered.
    contents.terrains = {terrain(2, 1, {2, kNoTile}, {kNoTile, 2}, {0, 0})};
    const auto original = kptest::brixFile(contents);
    const auto written = encode(documentFrom(contents));
    EXPECT_EQ(written.size(), original.size() - 2 * 1024);

    kp::KpDocument back;
    ASSERT_TRUE(kp::readKp(written, back).ok());
    EXPECT_EQ(back.tiles[std::size_t(back.terrains[0].ground[0])], patternTile(2));
    EXPECT_EQ(back.tiles[std::size_t(back.terrains[0].top[1])], patternTile(2));
}

TEST(KpWriter, RefusesATerrainWhoseLayersDoNotMatchItsSize) {
    kp::KpDocument doc;
    doc.terrains.push_back(kp::Terrain::blank(2, 2));
    // The size promises 2 x 2 = 4 cells, one more than this layer now holds.
    doc.terrains[0].top.resize(3);
    std::vector<std::uint8_t> out;
    EXPECT_FALSE(kp::encodeKp(doc, out).ok());
}

using KpWriterFile = TempDir;

TEST_F(KpWriterFile, SavingOverALongerFileLeavesExactlyWhatWasWritten) {
    const fs::path target = path("a.kp");
    // Far longer than the new file, which has at most three tiles and four cells, so any old tail
    // would show up in the comparison.
    putFile(target, std::vector<std::uint8_t>(100000, 0xEE));
    kp::KpDocument doc = randomDocument(7, -32, 3, {{2, 2}});
    doc.modified = true;

    ASSERT_TRUE(kp::writeKpFile(target, doc).ok());

    EXPECT_EQ(fileBytes(target), encode(doc));
    EXPECT_TRUE(doc.loaded);
    EXPECT_FALSE(doc.modified);
    EXPECT_EQ(entries(), 1u) << "no temporary file is left behind";
}

TEST_F(KpWriterFile, AFailedSaveLeavesTheOldFileAndTheDocumentAlone) {
    const fs::path target = path("a.kp");
    const std::vector<std::uint8_t> old(3000, 0x5A);
    putFile(target, old);
    // The head and a single tile already take 1088 + 1024 = 2112 bytes, so the save is sure to hit
    // the limit of 2000.
    kp::KpDocument doc = randomDocument(9, -32, 20, {{10, 10}});
    doc.modified = true;

    // Writing stops after 2000 bytes, as on a full disk; root ignores permissions, so use a size limit.
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    // By default this signal ends the process; ignored, the write past the limit returns an error
    // that the writer can report.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // The hard limit stays as it was, so the soft one can be raised again without privileges.
    small.rlim_cur = 2000;
    ::setrlimit(RLIMIT_FSIZE, &small);
    const kp::Status s = kp::writeKpFile(target, doc);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // Limit and handler are restored before the checks, whose messages may themselves go to a
    // file.
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(s.ok());
    EXPECT_EQ(fileBytes(target), old);
    EXPECT_FALSE(doc.loaded);
    EXPECT_TRUE(doc.modified);
    EXPECT_EQ(entries(), 1u) << "the partial file is removed";
}

TEST_F(KpWriterFile, TilesCopiedFromTheFileTheyWereReadFromGiveTheSameBytes) {
    // 2050 tiles: the run taken from memory starts inside the tile bank's second chunk.
    const fs::path source = path("source.kp"), target = path("out.kp");
    // No terrain uses the one tile, so compaction drops it and the bank starts empty; tile n below
    // therefore gets number n.
    kp::KpDocument written = randomDocument(11, -32, 1, {});
    // 255 x 9 gives 2295 cells, enough for each of the 2050 tiles to have its own.
    written.terrains = {kp::Terrain::blank(255, 9)};
    for (int n = 0; n < 2050; ++n) { // every tile used, so reading keeps them all
        kp::Tile tile = patternTile(n % 5);
        // The patterns repeat every five tiles; storing n in the first two bytes makes each tile
        // unique, so one copied from the wrong place is noticed.
        tile[0] = std::uint8_t(n), tile[1] = std::uint8_t(n >> 8);
        written.tiles.push_back(tile);
        written.terrains[0].ground[std::size_t(n)] = kp::TileRef(n);
    }
    ASSERT_TRUE(kp::writeKpFile(source, written).ok());
    kp::KpDocument doc;
    const kp::Status read = kp::readKpFile(source, doc);
    ASSERT_TRUE(read.ok()) << read.error();
    ASSERT_EQ(doc.tileCount(), 2050);
    doc.tiles.push_back(patternTile(1));
    doc.tiles.push_back(patternTile(2));
    const std::vector<std::uint8_t> wanted = encode(doc);
    const int fd = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);

    // The first 2050 tiles come from the open source file, the two added since from memory; the
    // result must equal an encoding made from memory alone.
    ASSERT_TRUE(kp::writeKpFile(target, doc, kp::Flush::BySystem, {fd, 2050}).ok());
    EXPECT_EQ(fileBytes(target), wanted);
    // The document holds 2052 tiles, so 2053 is one too many.
    EXPECT_FALSE(kp::writeKpFile(target, doc, kp::Flush::BySystem, {fd, 2053}).ok())
        << "more tiles than the document has";

    // The file lost its tiles since: the save fails and leaves the old file.
    fs::resize_file(source, 5000);
    // The descriptor still refers to the shortened file, whose 5000 bytes hold fewer than five
    // tiles of the 2050 asked for.
    EXPECT_FALSE(kp::writeKpFile(target, doc, kp::Flush::BySystem, {fd, 2050}).ok());
    EXPECT_EQ(fileBytes(target), wanted);
    EXPECT_EQ(entries(), 2u) << "no temporary file is left behind";
    ::close(fd);
}

TEST_F(KpWriterFile, FailsWhenTheFolderDoesNotExist) {
    kp::KpDocument doc;
    const kp::Status s = kp::writeKpFile(path("missing") / "a.kp", doc);
    EXPECT_FALSE(s.ok());
    EXPECT_FALSE(doc.loaded);
    EXPECT_FALSE(fs::exists(path("missing")));
}

// Renaming a new file over the link itself would turn the link into a plain file and leave the
// real one with its three old bytes.
TEST_F(KpWriterFile, SavingThroughALinkReplacesTheLinkedFile) {
    const fs::path real = path("real.kp");
    const fs::path link = path("link.kp");
    putFile(real, {1, 2, 3});
    fs::create_symlink(real, link);
    kp::KpDocument doc;

    ASSERT_TRUE(kp::writeKpFile(link, doc).ok());

    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fileBytes(real), encode(doc));
}

TEST_F(KpWriterFile, ManyTerrainsAreWrittenWholeWhetherOrNotTheSaveWaitsForTheDisk) {
    // Each terrain is four runs of bytes, so 700 terrains take the writer through several batches.
    std::vector<std::pair<int, int>> sizes;
    for (int i = 0; i < 700; ++i)
        sizes.emplace_back(1 + i % 5, 1 + i % 3);
    const kp::KpDocument original = randomDocument(11, -32, 40, sizes);
    for (kp::Flush flush : {kp::Flush::ToDisk, kp::Flush::BySystem}) {
        // Saving changes the loaded and modified flags, so each round works on a fresh copy.
        kp::KpDocument doc = original;
        const fs::path target = path("many.kp");
        ASSERT_TRUE(kp::writeKpFile(target, doc, flush).ok());

        kp::KpDocument back;
        ASSERT_TRUE(kp::readKpFile(target, back).ok());
        EXPECT_EQ(back.terrains, original.terrains);
        EXPECT_EQ(back.tiles, original.tiles);
        EXPECT_EQ(fileBytes(target), encode(original));
    }
}

} // namespace
