// kptool replace-tile, similar and dedupe --near run as a user would.

#include "document/kp_reader.h"
#include "document/kp_writer.h"
#include "document/tile_replace.h"
#include "kptool_process.h"
#include "support/kp_bytes.h"
#include "support/near_tiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kp::kNoTile;
using kptest::patternTile;
using kptest::slurp;
using kptest::terrain;

// Runs the tile commands of kptool on small files, many of them built around one base tile so that
// the distances in pixels are known. fileOf writes a bank and its terrains to a file, a command
// line is run, and the output file is compared byte for byte with one built from the expected
// bank, or the printed lines with a literal. Reading drops tiles that no cell uses, so the numbers
// typed on a command line count only the tiles that remain. Several refusals are also checked for
// leaving an existing output file untouched.
const kp::Tile kBase = patternTile(3);

class KptoolTileBank : public kptest::KptoolProcess {
public:
    struct Output {
        int status;
        std::string out;
        std::string err;
    };
    // kptool with its standard output kept.
    Output runKeepingOutput(const std::string& args) {
        const std::string command =
            std::string(KPTOOL_PATH) + " " + args + " >'" + path("out") + "' 2>'" + path("err") + "'";
        const int raw = std::system(command.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(path("out")), slurp(path("err"))};
    }
    std::string fileOf(const std::vector<kp::Tile>& tiles, std::vector<kp::Terrain> terrains,
                       const char* name = "in.kp") {
        // The file is called in.kp unless a name is given. A second file in one test needs its own
        // name, as with apart.kp and eq.kp, or both would share one path.
        kptest::FileSpec s;
        s.tiles = tiles;
        s.terrains = std::move(terrains);
        return put(name, kptest::brixFile(s));
    }
    // Tiles 0 ... 5: the base, the base with 1, 16 and 17 pixels changed, the base again, and a tile
    // differing from every other in every pixel; each used once.
    std::string nearFile() {
        // The copies change the same leading pixels, so two of them differ by the difference of
        // their counts: 16 - 1 = 15 between tiles 1 and 2, and 17 - 16 = 1 between tiles 2 and 3.
        // A tile left out of the terrain would be dropped on reading and shift the numbers after
        // it.
        return fileOf({kBase, kptest::nearCopy(kBase, 0, 1), kptest::nearCopy(kBase, 0, 16),
                       kptest::nearCopy(kBase, 0, 17), kBase, kptest::everyPixelChanged(kBase)},
                      {terrain(3, 2, {0, 1, 2, 3, 4, 5},
                               {kNoTile, kNoTile, kNoTile, kNoTile, kNoTile, kNoTile}, {0, 0, 0, 0, 0, 0})});
    }
    static std::string bytesOf(const kp::KpDocument& doc) {
        std::vector<std::uint8_t> bytes;
        EXPECT_TRUE(kp::encodeKp(doc, bytes).ok());
        return {bytes.begin(), bytes.end()};
    }
};

TEST_F(KptoolTileBank, ReplaceTileMovesEveryUseAndDropsTheTile) {
    // Tile 1 of the bank is used nowhere, so the file opens with tiles 0, 2, 3, 4 numbered 0 ... 3.
    const std::string in =
        fileOf({patternTile(0), patternTile(1), patternTile(2), patternTile(3), patternTile(4)},
               {terrain(2, 2, {2, 0, 2, kNoTile}, {kNoTile, 2, 3, 2}, {1, 2, 3, 4}),
                terrain(1, 1, {4}, {2}, {5}), terrain(1, 1, {3}, {4}, {6})});
    struct Case {
        const char* args;
        std::vector<kp::Tile> tiles;
        std::vector<kp::Terrain> terrains;
    };
    // For 1 3, the pattern 2 tile goes and patterns 0, 3 and 4 become tiles 0, 1 and 2. In the
    // first terrain the 2s still read 2 but now mean pattern 4, while the 3 becomes 1. For 3 0,
    // patterns 0, 2 and 3 remain, so in the second terrain the 4 becomes 0 and the 2 becomes 1.
    const Case cases[] = {
        // Opened tile 1 (pattern 2), in both layers of two terrains, becomes opened tile 3 (pattern 4).
        {"1 3",
         {patternTile(0), patternTile(3), patternTile(4)},
         {terrain(2, 2, {2, 0, 2, kNoTile}, {kNoTile, 2, 1, 2}, {1, 2, 3, 4}), terrain(1, 1, {2}, {2}, {5}),
          terrain(1, 1, {1}, {2}, {6})}},
        {"3 0",
         {patternTile(0), patternTile(2), patternTile(3)},
         {terrain(2, 2, {1, 0, 1, kNoTile}, {kNoTile, 1, 2, 1}, {1, 2, 3, 4}), terrain(1, 1, {0}, {1}, {5}),
          terrain(1, 1, {2}, {0}, {6})}},
        // The same tile: the file as the editor saves it, unchanged.
        {"2 2",
         {patternTile(0), patternTile(2), patternTile(3), patternTile(4)},
         {terrain(2, 2, {1, 0, 1, kNoTile}, {kNoTile, 1, 2, 1}, {1, 2, 3, 4}), terrain(1, 1, {3}, {1}, {5}),
          terrain(1, 1, {2}, {3}, {6})}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const Run r = run("replace-tile -o " + path("out.kp") + " " + in + " " + c.args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        kptest::FileSpec expected;
        expected.tiles = c.tiles;
        expected.terrains = c.terrains;
        const auto bytes = kptest::brixFile(expected);
        EXPECT_EQ(slurp(path("out.kp")), std::string(bytes.begin(), bytes.end()));
    }
}

TEST_F(KptoolTileBank, ReplaceTileRefusesTilesTheFileLacksAndWrongCommandLines) {
    const std::string in = fileOf({patternTile(0), patternTile(1)}, {terrain(2, 1, {0, 1}, {1, 0}, {0, 0})});
    const std::string out = put("out.kp", {'o', 'l', 'd'});
    // The file has tiles 0 and 1, so 2 is the first number past the end, tried in either position.
    // 99999999999 does not fit 32 bits, yet it has to be refused as a tile the file lacks and not
    // with the usage text.
    for (const char* tiles : {"2 0", "0 2", "-1 0", "0 99999999999", "40000 1"}) {
        SCOPED_TRACE(tiles);
        const Run r = run("replace-tile -o " + out + " " + in + " " + tiles);
        expectOneLineNaming(r, in);
        EXPECT_NE(r.err.find("2"), std::string::npos) << "says how many tiles there are: " << r.err;
        EXPECT_EQ(slurp(out), "old");
    }
    for (const std::string& args :
         {"replace-tile " + in + " 0 1", "replace-tile -o " + out + " " + in + " 0",
          "replace-tile -o " + out + " " + in + " x 1", "replace-tile -o " + out + " " + in + " 0 1 2",
          "replace-tile -o " + out + " --layer top " + in + " 0 1"}) {
        SCOPED_TRACE(args);
        const Run r = run(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("usage: kptool replace-tile"), std::string::npos) << r.err;
        EXPECT_EQ(slurp(out), "old");
    }
    const Run missing = run("replace-tile -o " + out + " " + path("none.kp") + " 0 1");
    expectOneLineNaming(missing, path("none.kp"));
}

TEST_F(KptoolTileBank, SimilarPrintsThePairsInOrder) {
    const std::string in = nearFile();
    // A line is the lower tile, the higher tile and the number of differing pixels, sorted by that
    // number and then by the tiles. The limit itself counts as near: with no option it is 16,
    // which lets 0 2 16 through and holds 0 3 17 back. At 1024 all 15 pairs of the six tiles
    // appear.
    const struct {
        const char* max;
        std::string lines;
    } cases[] = {
        {"--max 0", "0 4 0\n"},
        {"--max 1", "0 4 0\n0 1 1\n1 4 1\n2 3 1\n"},
        {"", "0 4 0\n0 1 1\n1 4 1\n2 3 1\n1 2 15\n0 2 16\n1 3 16\n2 4 16\n"},
        {"--max 1024", "0 4 0\n0 1 1\n1 4 1\n2 3 1\n1 2 15\n0 2 16\n1 3 16\n2 4 16\n0 3 17\n3 4 17\n"
                       "0 5 1024\n1 5 1024\n2 5 1024\n3 5 1024\n4 5 1024\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.max);
        const Output r = runKeepingOutput(std::string("similar ") + c.max + " " + in);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, c.lines);
        EXPECT_EQ(r.err, "");
    }
    // The option may come after the file too; nothing near is nothing printed.
    const std::string apart = fileOf({kBase, kptest::everyPixelChanged(kBase)},
                                     {terrain(2, 1, {0, 1}, {kNoTile, kNoTile}, {0, 0})}, "apart.kp");
    const Output none = runKeepingOutput("similar " + apart + " --max 1023");
    EXPECT_EQ(none.status, 0) << none.err;
    EXPECT_EQ(none.out, "");

    // In the third command line --max takes the path as its value, which leaves neither a number
    // nor a file.
    for (const std::string& args : {std::string("similar"), "similar --max x " + in, "similar --max " + in,
                                    "similar " + in + " " + in}) {
        SCOPED_TRACE(args);
        const Output r = runKeepingOutput(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("usage: kptool similar"), std::string::npos) << r.err;
    }
    const Run missing = run("similar " + path("none.kp"));
    expectOneLineNaming(missing, path("none.kp"));
    // A number out of range is a failure in one line.
    for (const char* max : {"1025", "-1", "99999999999"}) {
        SCOPED_TRACE(max);
        const Output r = runKeepingOutput(std::string("similar --max ") + max + " " + in);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        // The message repeats the number as typed, even 99999999999, which a 32-bit value could
        // not hold. These are numbers, so they fail with status 1, while the x above is a usage
        // error with status 2.
        EXPECT_NE(r.err.find("--max is 0 to 1024 pixels, not " + std::string(max)), std::string::npos)
            << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

TEST_F(KptoolTileBank, DedupeNearMergesIntoTheLowestKeptTile) {
    // C is near B and B near A, but C is not near A: within 16 only B goes; within 20 both do.
    const kp::Tile a = kBase, b = kptest::nearCopy(kBase, 0, 10), c = kptest::nearCopy(kBase, 0, 20);
    const std::string in = fileOf({a, b, c}, {terrain(3, 1, {0, 1, 2}, {2, 1, kNoTile}, {1, 2, 3})});
    // At 16, B merges into A at distance 10. C stays, being 20 from A, although it is only 10 from
    // the removed B; it moves from 2 to 1, so {0, 1, 2} becomes {0, 0, 1}. At 20, C goes too,
    // since the limit is included. At 0 only equal tiles would merge, and there are none.
    const struct {
        const char* near;
        std::vector<kp::Tile> tiles;
        kp::Terrain terrain;
        const char* said;
    } cases[] = {
        {"16", {a, c}, terrain(3, 1, {0, 0, 1}, {1, 0, kNoTile}, {1, 2, 3}), "1 tile removed\n"},
        {"20", {a}, terrain(3, 1, {0, 0, 0}, {0, 0, kNoTile}, {1, 2, 3}), "2 tiles removed\n"},
        {"0", {a, b, c}, terrain(3, 1, {0, 1, 2}, {2, 1, kNoTile}, {1, 2, 3}), "0 tiles removed\n"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.near);
        const Output r =
            runKeepingOutput(std::string("dedupe --near ") + k.near + " -o " + path("out.kp") + " " + in);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, k.said);
        kptest::FileSpec expected;
        expected.tiles = k.tiles;
        expected.terrains = {k.terrain};
        const auto bytes = kptest::brixFile(expected);
        EXPECT_EQ(slurp(path("out.kp")), std::string(bytes.begin(), bytes.end()));
    }

    // --near 0 is plain dedupe, in either form of the command line.
    const std::string equal =
        fileOf({a, b, a, b}, {terrain(2, 2, {0, 1, 2, 3}, {3, 2, 1, 0}, {0, 0, 0, 0})}, "eq.kp");
    // Tiles 2 and 3 repeat 0 and 1, so all three runs have something to merge. Asserting each
    // status first keeps the comparisons below from matching on output that was not written.
    ASSERT_EQ(run("dedupe " + equal + " " + path("plain.kp")).status, 0);
    ASSERT_EQ(run("dedupe --near 0 -o " + path("near0.kp") + " " + equal).status, 0);
    ASSERT_EQ(run("dedupe -o " + path("o.kp") + " " + equal).status, 0);
    EXPECT_EQ(slurp(path("near0.kp")), slurp(path("plain.kp")));
    EXPECT_EQ(slurp(path("o.kp")), slurp(path("plain.kp")));

    const std::string old = put("old.kp", {'o', 'l', 'd'});
    // In the first command line --near takes -o as its value, so no number is given. The second
    // has a limit but only one path, and the third has two paths besides the output.
    for (const std::string& args : {"dedupe --near -o " + old + " " + in, "dedupe --near 4 " + in,
                                    "dedupe -o " + old + " " + in + " " + in}) {
        SCOPED_TRACE(args);
        const Run r = run(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("usage: kptool dedupe"), std::string::npos) << r.err;
        EXPECT_EQ(slurp(old), "old");
    }
    // 1025 is one more than the largest distance two tiles can have, which is 1024 when every
    // pixel differs.
    const Run far = run("dedupe --near 1025 -o " + old + " " + in);
    expectOneLineNaming(far, in);
    EXPECT_NE(far.err.find("--near is 0 to 1024 pixels, not 1025"), std::string::npos) << far.err;
    EXPECT_EQ(slurp(old), "old");
}

} // namespace
