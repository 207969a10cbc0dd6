// Runs the built kptool as a user would.

#include "document/kp_reader.h"
#include "import_export/bmp_export.h"
#include "support/file_contents.h"
#include "support/kp_bytes.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using kp::kNoTile;
using kptest::FileSpec;
using kptest::patternTile;
using kptest::terrain;

namespace {

// Builds kp files in memory, runs kptool on them through the shell and checks its exit status, its
// two output streams and the files it leaves. A test writes its input with put, hands a command
// line to run, and compares the result with literals, with bytes from the kptest builders or with
// those of the kp export functions. The tests work in a temporary folder made before each test and
// removed after it, so no file passes from one to the next. Status 0 is success, 1 a failure over
// the files or values given, 2 a wrong command line.
struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

using kptest::slurp;

class Kptool : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("kptool_test_" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    fs::path put(const char* name, const std::vector<std::uint8_t>& bytes) {
        const fs::path p = m_dir / name;
        // The stream is a temporary that ends with this statement, so the file is closed and
        // complete before kptool opens it. Opening it also empties an existing file, which lets
        // loops reuse a name such as in.kp.
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
        return p;
    }

    // Only the two redirect paths are quoted. The shell splits args into words, so a path placed
    // in it must hold no spaces or shell characters. Each call empties and refills the same two
    // capture files.
    ToolRun run(const std::string& args) {
        const fs::path out = m_dir / "stdout", err = m_dir / "stderr";
        const std::string command =
            std::string(KPTOOL_PATH) + " " + args + " >'" + out.string() + "' 2>'" + err.string() + "'";
        const int raw = std::system(command.c_str());
        // std::system returns a wait status, not the exit code, so it has to be unpacked: an exit
        // with 2 comes back as 2, and anything but a normal exit becomes -1, which no test
        // expects.
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(out), slurp(err)};
    }

    fs::path m_dir;
};

// Tile 1 is in the bank but in no cell, so reading drops it and the old tile 2 becomes tile 1.
// Using it here would break the expected counts and sampleAsSaved.
FileSpec sample() {
    FileSpec s;
    s.tiles = {patternTile(0), patternTile(1), patternTile(2)};
    s.terrains = {terrain(2, 1, {2, kNoTile}, {kNoTile, 0}, {5, 0}),
                  terrain(1, 3, {0, 0, 0}, {2, 2, 2}, {1, 2, 3})};
    return s;
}

// What the editor would save after opening the sample: tile 1 dropped, references renumbered.
FileSpec sampleAsSaved(std::uint32_t word, std::uint8_t typeCode) {
    FileSpec s;
    s.word = word;
    s.typeCode = typeCode;
    s.tiles = {patternTile(0), patternTile(2)};
    // Only references to the old tile 2 change: {2, kNoTile} becomes {1, kNoTile}, and the three
    // 2s of the second terrain become 1s.
    s.terrains = {terrain(2, 1, {1, kNoTile}, {kNoTile, 0}, {5, 0}),
                  terrain(1, 3, {0, 0, 0}, {1, 1, 1}, {1, 2, 3})};
    return s;
}

TEST_F(Kptool, InfoPrintsOneFactALine) {
    FileSpec brix = sample();
    brix.word = 2;
    ToolRun r = run("info " + put("a.kp", kptest::brixFile(brix)).string());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              "variant: brix\nterrain-type: 2\ntiles: 2\nterrains: 2\nterrain 0: 2x1\nterrain 1: 1x3\n");

    // The official layout's word is the block length and the first three block bytes, as read.
    r = run("info " + put("b.kp", kptest::officialFile(sample(), 3)).string());
    EXPECT_EQ(r.status, 0);
    // With the lowest byte first, length 3 followed by A0, A1 and A2 reads as 0xA2A1A003, printed
    // in decimal as 2728501251.
    EXPECT_EQ(r.out, "variant: official\nterrain-type: " + std::to_string(0xA2A1A003u) +
                         "\ntiles: 2\nterrains: 2\nterrain 0: 2x1\nterrain 1: 1x3\n");
}

// The JSON parsed back agrees with the file: tiles 2 and 4 repeat tiles 0 and 1, every tile is used.
TEST_F(Kptool, InfoAsJsonGivesTheUsesOfEveryTile) {
    FileSpec s;
    s.word = 256;
    s.tiles = {patternTile(0), patternTile(1), patternTile(0), patternTile(2), patternTile(1)};
    s.terrains = {terrain(2, 1, {0, 2}, {4, kNoTile}, {0, 0}),
                  terrain(1, 3, {1, 1, 3}, {2, kNoTile, 0}, {1, 2, 3})};
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* layout;
        // A double holds 32-bit words exactly, whereas 0xA2A1A003 is too large for a signed 32-bit
        // int.
        double word;
    };
    const Case cases[] = {{"brix.kp", kptest::brixFile(s), "brix", 256},
                          {"official.kp", kptest::officialFile(s, 3), "official", double(0xA2A1A003u)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun r = run("info --json " + put(c.name, c.bytes).string());
        ASSERT_EQ(r.status, 0) << r.err;
        QJsonParseError error{};
        const QJsonDocument json = QJsonDocument::fromJson(QByteArray::fromStdString(r.out), &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << r.out;
        const QJsonObject o = json.object();
        // Seven is the number of keys looked up below, so an added key fails here until a check
        // for it is written.
        EXPECT_EQ(o.size(), 7);
        EXPECT_EQ(o["layout"].toString(), c.layout);
        EXPECT_EQ(o["terrain_type"].toDouble(), c.word);
        EXPECT_EQ(o["tiles"].toInt(), 5);
        EXPECT_EQ(o["terrains"].toArray(), QJsonArray({QJsonObject{{"width", 2}, {"height", 1}},
                                                       QJsonObject{{"width", 1}, {"height", 3}}}));
        // Each pair counts the uses in the first and then the second tile list of the terrains.
        // Tile 1 stands twice in {1, 1, 3} and in no second list, giving {2, 0}; tile 4 stands
        // once, in a second list, giving {0, 1}.
        EXPECT_EQ(o["uses"].toArray(), QJsonArray({QJsonArray{1, 1}, QJsonArray{2, 0}, QJsonArray{1, 1},
                                                   QJsonArray{1, 0}, QJsonArray{0, 1}}));
        EXPECT_EQ(o["unused"].toArray(), QJsonArray());
        // The keys are the repeating tiles and the values the earlier tiles they repeat. The extra
        // parentheses keep the preprocessor from splitting the braces at their commas into further
        // macro arguments.
        EXPECT_EQ(o["same_as"].toObject(), (QJsonObject{{"2", 0}, {"4", 1}}));
    }

    // Plain info stays as it was; a damaged file or a wrong option is refused.
    EXPECT_EQ(run("info " + (m_dir / "brix.kp").string()).out.find("variant: brix\n"), 0u);
    put("short.kp", {'K', 'T', 'P', '0'});
    EXPECT_EQ(run("info --json " + (m_dir / "short.kp").string()).status, 1);
    EXPECT_EQ(run("info --yaml " + (m_dir / "brix.kp").string()).status, 2);
}

TEST_F(Kptool, ConvertWritesWhatTheEditorWouldSave) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> input;
        std::uint32_t word;
        std::uint8_t typeCode;
    };
    // Word 1 is kept and saved with type code 1, while 300 comes out as 256 with type code 3, the
    // same pair the official file gets.
    FileSpec urban = sample(), odd = sample();
    urban.word = 1;
    odd.word = 300;
    const Case cases[] = {
        {"brix", kptest::brixFile(urban), 1, 1},
        {"brix with an unknown word", kptest::brixFile(odd), 256, 3},
        {"official", kptest::officialFile(sample(), 3), 256, 3},
    };
    for (const Case& c : cases) {
        const fs::path in = put("in.kp", c.input), out = m_dir / "out.kp";
        const ToolRun r = run("convert " + in.string() + " " + out.string());
        EXPECT_EQ(r.status, 0) << c.name << ": " << r.err;
        FileSpec expected = sampleAsSaved(c.word, c.typeCode);
        if (c.name == std::string("official"))
            expected.paletteSeed = 3; // the last tile record's palette
        const auto bytes = kptest::brixFile(expected);
        EXPECT_EQ(slurp(out), std::string(bytes.begin(), bytes.end())) << c.name;
    }
}

TEST_F(Kptool, DamagedInputFailsAndLeavesTheOutputAlone) {
    auto bytes = kptest::brixFile(sample());
    bytes.resize(bytes.size() - 1);
    const fs::path in = put("cut.kp", bytes), out = put("out.kp", {'o', 'l', 'd'});

    const ToolRun r = run("convert " + in.string() + " " + out.string());

    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(in.string()), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(slurp(out), "old");

    // No output file exists beforehand here, so this shows that a failing run does not create one,
    // not even an empty one.
    const fs::path fresh = m_dir / "fresh.kp";
    EXPECT_EQ(run("convert " + in.string() + " " + fresh.string()).status, 1);
    EXPECT_FALSE(fs::exists(fresh));
}

TEST_F(Kptool, DedupeWritesTheSharedFileAndSaysHowManyTilesWentAway) {
    struct Case {
        const char* name;
        FileSpec input;
        FileSpec expected;
        const char* out;
    };
    FileSpec twoEqual, oneEqual, twoEqualShared, oneEqualShared;
    twoEqual.tiles = {patternTile(0), patternTile(1), patternTile(0), patternTile(0)};
    // Tiles 2 and 3 repeat tile 0, so {0, 1, 2, 3} becomes {0, 1, 0, 0} and the 3 in the second
    // list becomes 0: two tiles go.
    twoEqual.terrains = {terrain(2, 2, {0, 1, 2, 3}, {3, kNoTile, kNoTile, 1}, {1, 2, 3, 4})};
    twoEqualShared.tiles = {patternTile(0), patternTile(1)};
    twoEqualShared.terrains = {terrain(2, 2, {0, 1, 0, 0}, {0, kNoTile, kNoTile, 1}, {1, 2, 3, 4})};
    oneEqual.tiles = {patternTile(4), patternTile(5), patternTile(5)};
    oneEqual.terrains = {terrain(3, 1, {2, 0, 1}, {kNoTile, 2, kNoTile}, {0, 0, 0})};
    oneEqualShared.tiles = {patternTile(4), patternTile(5)};
    oneEqualShared.terrains = {terrain(3, 1, {1, 0, 1}, {kNoTile, 1, kNoTile}, {0, 0, 0})};
    // The tile no cell uses is dropped on reading, before sharing, so it is not counted.
    const Case cases[] = {
        {"two equal tiles", twoEqual, twoEqualShared, "2 tiles removed\n"},
        {"one equal tile", oneEqual, oneEqualShared, "1 tile removed\n"},
        {"no equal tiles", sample(), sampleAsSaved(0, 0), "0 tiles removed\n"},
    };
    for (const Case& c : cases) {
        const fs::path in = put("in.kp", kptest::brixFile(c.input)), out = m_dir / "out.kp";
        const ToolRun r = run("dedupe " + in.string() + " " + out.string());
        EXPECT_EQ(r.status, 0) << c.name << ": " << r.err;
        EXPECT_EQ(r.out, c.out) << c.name;
        EXPECT_EQ(r.err, "") << c.name;
        const auto bytes = kptest::brixFile(c.expected);
        EXPECT_EQ(slurp(out), std::string(bytes.begin(), bytes.end())) << c.name;
    }
}

TEST_F(Kptool, DedupeFailuresSayWhyAndLeaveTheOutputAlone) {
    auto bytes = kptest::brixFile(sample());
    const fs::path good = put("a.kp", bytes);
    bytes.resize(bytes.size() - 1);
    const fs::path cut = put("cut.kp", bytes), old = put("old.kp", {'o', 'l', 'd'});
    const struct {
        fs::path in;
        fs::path out;
        fs::path named;
    } cases[] = {
        {cut, old, cut},
        {m_dir / "none.kp", old, m_dir / "none.kp"},
        {good, m_dir / "missing" / "out.kp", m_dir / "missing" / "out.kp"},
    };
    for (const auto& c : cases) {
        const ToolRun r = run("dedupe " + c.in.string() + " " + c.out.string());
        EXPECT_EQ(r.status, 1) << c.in << " " << c.out;
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.named.string()), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(slurp(old), "old");
        // The third case fails because this folder does not exist, and kptool must not create it
        // to make the write succeed.
        EXPECT_FALSE(fs::exists(m_dir / "missing"));
    }
}

TEST_F(Kptool, FailsToWriteIntoAMissingFolder) {
    const fs::path in = put("a.kp", kptest::brixFile(sample()));
    const fs::path out = m_dir / "missing" / "out.kp";
    const ToolRun r = run("convert " + in.string() + " " + out.string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(out.string()), std::string::npos) << r.err;
}

TEST_F(Kptool, UsageErrorsExitTwo) {
    for (const char* args :
         {"", "info", "convert onlyone.kp", "dedupe onlyone.kp", "frobnicate a.kp", "info a.kp b.kp"}) {
        // This test writes none of the named files, so status 2 and not 1 shows that the words are
        // checked before a file is opened.
        const ToolRun r = run(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.err.find("usage: kptool"), std::string::npos) << args;
    }
    const ToolRun help = run("--help");
    // Help that is asked for goes to standard output with status 0; the usage text after a mistake
    // goes to standard error with status 2.
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("kptool convert IN OUT"), std::string::npos);
    EXPECT_NE(help.out.find("kptool dedupe IN OUT"), std::string::npos);
}

TEST_F(Kptool, VersionIsTheProjectsOwn) {
    for (const char* args : {"--version", "-v"}) {
        const ToolRun r = run(args);
        EXPECT_EQ(r.status, 0) << args;
        EXPECT_EQ(r.out, std::string("kptool ") + KP_PROJECT_VERSION + "\n") << args;
    }
    EXPECT_NE(run("--help").out.find("kptool --help | --version"), std::string::npos);
}

TEST_F(Kptool, ExportWritesTheLayerOfAWholeTerrainAsTheEditorDoes) {
    const fs::path in = put("a.kp", kptest::brixFile(sample()));
    kp::KpDocument doc;
    ASSERT_TRUE(kp::readKpFile(in, doc).ok());
    const kp::Terrain& t = doc.terrains[1];
    const std::vector<std::uint8_t> all(t.cellCount(), 1);
    const struct {
        const char* options;
        kp::BmpLayer layer;
        const char* name;
    } cases[] = {{"", kp::BmpLayer::Ground, "out.bmp"},
                 {"--layer ground ", kp::BmpLayer::Ground, "out.bmp"},
                 {"--layer top ", kp::BmpLayer::Top, "out.bmp"},
                 {"--layer top ", kp::BmpLayer::Top, "out.png"},
                 {"", kp::BmpLayer::Ground, "out.PNG"}};
    for (const auto& c : cases) {
        const fs::path out = m_dir / c.name;
        const ToolRun r = run("export -o " + out.string() + " " + c.options + in.string() + " 1");
        EXPECT_EQ(r.status, 0) << c.options << r.err;
        // out.PNG counts as a PNG too, so the tool has to ignore the case of the extension.
        const bool png = out.extension() != ".bmp";
        const auto want = png ? kp::layerPngBytes(doc, t, all, c.layer, true)
                              : kp::layerBmpBytes(doc, t, all, c.layer, true);
        // A BMP here has 1078 bytes ahead of the pixels and one byte for each of 32 x 96 pixels,
        // 4150 in all. Any other size passes as PNG, so this checks that want has the format the
        // extension asks for.
        ASSERT_EQ(want.size() == 1078u + 32 * 96, !png);
        EXPECT_EQ(slurp(out), std::string(want.begin(), want.end())) << c.options << c.name;
        if (png) {
            const std::string bytes = slurp(out);
            const QImage read =
                QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()), int(bytes.size()));
            // pixelIndex is valid only for an image with a colour table, so another format must
            // stop the test before the loop.
            ASSERT_EQ(read.format(), QImage::Format_Indexed8);
            const auto bmp = kp::layerBmpBytes(doc, t, all, c.layer, true);
            // Compares palette indexes, not colours. Rows lie top first and 32 bytes apart in the
            // BMP, so the last pixel, x 31 and y 95, is at 1078 + 3040 + 31 = 4149, the last byte.
            for (int y = 0; y < 96; ++y)
                for (int x = 0; x < 32; ++x)
                    ASSERT_EQ(read.pixelIndex(x, y), bmp[1078 + std::size_t(y * 32 + x)]) << x << "," << y;
        }
    }
}

TEST_F(Kptool, ExportFailuresSayWhyAndLeaveTheOutputAlone) {
    auto bytes = kptest::brixFile(sample());
    const fs::path good = put("a.kp", bytes);
    bytes.resize(bytes.size() - 1);
    const fs::path cut = put("cut.kp", bytes), out = put("out.bmp", {'o', 'l', 'd'});
    // The sample has terrains 0 and 1, so 2 is the first number past the end. -1 is a well-formed
    // number too, which makes it a failure with status 1, while x1 below is a usage error.
    for (const std::string& args : {good.string() + " 2", good.string() + " -1", cut.string() + " 0",
                                    (m_dir / "none.kp").string() + " 0"}) {
        const ToolRun r = run("export -o " + out.string() + " " + args);
        EXPECT_EQ(r.status, 1) << args;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(slurp(out), "old") << args;
    }
    for (const char* args : {"export a.kp 0", "export -o x.bmp a.kp", "export -o x.bmp --layer sky a.kp 0",
                             "export -o x.bmp a.kp x1"}) {
        const ToolRun r = run(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.err.find("usage: kptool export"), std::string::npos) << args;
    }
}

} // namespace
