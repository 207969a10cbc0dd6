// kptool transform and resize run as a user would, against the editor's own transforms.

#include "document/kp_reader.h"
#include "document/kp_writer.h"
#include "document/terrain_resize.h"
#include "document/terrain_transform.h"
#include "kptool_process.h"
#include "support/kp_bytes.h"

#include <QImage>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kptest::slurp;

constexpr kp::TileRef kKtNone = kp::kNoTile;

// Shared fixture: kpFile() writes the input through put(), and expected() works out in the test
// process the bytes that the tool, run as its own process, should have written.
class KptoolTransform : public kptest::KptoolProcess {
public:
    // Two terrains: 3 x 2 with both layers and attributes (one tile a single colour), and 1 x 1.
    std::string kpFile(const char* name = "in.kp") {
        kptest::FileSpec s;
        kp::Tile plain;
        // A tile of one value looks the same however it is turned, so the input mixes tiles that a
        // transform changes with one that it cannot.
        plain.fill(7);
        s.tiles = {kptest::patternTile(1), kptest::patternTile(2), plain, kptest::patternTile(4)};
        // The cell lists name tiles by their position in s.tiles, from 0 to 3, with kKtNone for a
        // cell that has no tile. Each list needs width times height entries, six for the 3 x 2
        // terrain.
        s.terrains = {kptest::terrain(3, 2, {0, 1, 2, 1, kKtNone, 0}, {kKtNone, 3, kKtNone, 3, 3, 2},
                                      {0, 1, 5, 9, 35, 36}),
                      kptest::terrain(1, 1, {2}, {3}, {2})};
        return put(name, kptest::brixFile(s));
    }
    // What the editor would save after opening the file and changing it.
    template <typename Change> std::string expected(const std::string& in, Change change) {
        // Reads the input file again, changes it in memory and encodes it without writing it out.
        // The checks are EXPECT and not ASSERT because a fatal assertion needs a function that
        // returns void.
        kp::KpDocument doc;
        EXPECT_TRUE(kp::readKpFile(in, doc).ok());
        change(doc);
        std::vector<std::uint8_t> bytes;
        EXPECT_TRUE(kp::encodeKp(doc, bytes).ok());
        return std::string(bytes.begin(), bytes.end());
    }
};

TEST_F(KptoolTransform, TransformWritesWhatTheEditorWouldSave) {
    // All ten runs write to the same out.kp, so the tool must replace what an earlier run left
    // there.
    const std::string in = kpFile(), out = path("out.kp");
    for (const char* name : {"flip-h", "flip-v", "rotate-cw", "rotate-ccw", "rotate-180"}) {
        for (const int terrain : {0, 1}) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(terrain));
            const Run r = run("transform -o " + out + " " + in + " " + std::to_string(terrain) + " " + name);
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(r.err, "");
            // The files are compared byte for byte, so the order of tiles and the encoding must
            // agree as well as the picture. The name goes both to the command line and to
            // cellTransformNamed(), whose result is dereferenced unchecked, so the list may hold
            // just names it knows.
            EXPECT_EQ(slurp(out), expected(in, [&](kp::KpDocument& doc) {
                          kp::transformTerrain(doc, terrain, *kp::cellTransformNamed(name));
                      }));
        }
    }
}

TEST_F(KptoolTransform, ResizeWritesWhatTheEditorWouldSaveAboutEachAnchor) {
    const std::string in = kpFile(), out = path("out.kp");
    // The order matters: the index is cast to kp::ResizeAnchor below, so each name must stand at
    // the position of its enumerator's value.
    const char* anchors[] = {"nw", "n", "ne", "w", "c", "e", "sw", "s", "se"};
    for (int i = 0; i < 9; ++i) {
        // From 3 x 2, the first size grows both ways and the second shrinks both ways, so each
        // anchor is tried for added cells and for dropped ones.
        for (const auto& [w, h] : {std::pair{5, 4}, std::pair{2, 1}}) {
            SCOPED_TRACE(std::string(anchors[i]) + " " + std::to_string(w) + "x" + std::to_string(h));
            const Run r = run("resize -o " + out + " --anchor " + anchors[i] + " " + in + " 0 " +
                              std::to_string(w) + " " + std::to_string(h));
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(slurp(out), expected(in, [&](kp::KpDocument& doc) {
                          kp::resizeTerrain(doc, 0, {w, h, kp::ResizeAnchor(i)});
                      }));
        }
    }
    // North-west unless told; the terrain's own size writes the file as a convert would.
    EXPECT_EQ(run("resize -o " + out + " " + in + " 0 5 4").status, 0);
    EXPECT_EQ(slurp(out), expected(in, [](kp::KpDocument& doc) {
                  kp::resizeTerrain(doc, 0, {5, 4, kp::ResizeAnchor::NorthWest});
              }));
    // Terrain 1 is 1 x 1 already, so the anchor has nothing to move and the expected bytes come
    // from a plain read and encode with no change.
    EXPECT_EQ(run("resize -o " + out + " --anchor se " + in + " 1 1 1").status, 0);
    EXPECT_EQ(slurp(out), expected(in, [](kp::KpDocument&) {}));
}

// Turned four quarters, or flipped twice, a terrain draws exactly as it did.
TEST_F(KptoolTransform, TurningBackRendersAsTheOriginal) {
    const std::string original = kpFile("original.kp");
    const std::string layers = " --layers ground,top,attributes ";
    ASSERT_EQ(run("render -o " + path("original.png") + layers + original + " 0").status, 0);
    const QImage want(QString::fromStdString(path("original.png")));
    ASSERT_FALSE(want.isNull());
    // The count is the number of steps that bring the terrain back: four quarter turns, two half
    // turns, or the same flip twice.
    const std::pair<const char*, int> cases[] = {
        {"rotate-cw", 4}, {"rotate-ccw", 4}, {"rotate-180", 2}, {"flip-h", 2}, {"flip-v", 2}};
    for (const auto& [name, times] : cases) {
        SCOPED_TRACE(name);
        std::string from = original;
        for (int k = 0; k < times; ++k) {
            // Each step reads one file and writes another, so the chain goes through the saved
            // form each time. Later cases reuse the step names and overwrite them.
            const std::string to = path("step" + std::to_string(k) + ".kp");
            ASSERT_EQ(run("transform -o " + to + " " + from + " 0 " + name).status, 0);
            from = to;
            // After one step the terrain does not draw as it did.
            if (k == 0) {
                // Without this check a transform that did nothing would pass, since its last
                // picture would equal the first.
                ASSERT_EQ(run("render -o " + path("once.png") + layers + from + " 0").status, 0);
                EXPECT_NE(QImage(QString::fromStdString(path("once.png"))), want);
            }
        }
        ASSERT_EQ(run("render -o " + path("back.png") + layers + from + " 0").status, 0);
        EXPECT_EQ(QImage(QString::fromStdString(path("back.png"))), want);
    }
}

TEST_F(KptoolTransform, FailuresSayWhyInOneLineAndLeaveTheOutputAlone) {
    // The output holds known text beforehand, so a run that fails after opening or emptying it is
    // noticed.
    const std::string in = kpFile(), out = put("out.kp", {'o', 'l', 'd'});
    // Here named is the path the message must mention: the input for a bad terrain index or size,
    // the output when its folder is missing. The input has terrains 0 and 1, so 2 is one past the
    // end, and the sizes refused are 0 and 256.
    const struct {
        std::string args;
        std::string named;
    } cases[] = {
        {"transform -o " + out + " " + in + " 2 flip-h", in},
        {"transform -o " + out + " " + in + " -1 flip-h", in},
        {"transform -o " + out + " " + path("none.kp") + " 0 flip-h", path("none.kp")},
        {"transform -o " + path("missing/out.kp") + " " + in + " 0 flip-h", path("missing/out.kp")},
        {"resize -o " + out + " " + in + " 2 3 3", in},
        {"resize -o " + out + " " + in + " 0 0 3", in},
        {"resize -o " + out + " " + in + " 0 3 256", in},
        {"resize -o " + out + " " + path("none.kp") + " 0 3 3", path("none.kp")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        expectOneLineNaming(run(c.args), c.named);
        EXPECT_EQ(slurp(out), "old");
    }
    // Malformed command lines end with status 2 and the usage of the command that was called. None
    // of these files needs to exist, since the arguments themselves are at fault.
    for (const char* args :
         {"transform " /* no -o */ "a.kp 0 flip-h", "transform -o x.kp a.kp 0 rotate",
          "transform -o x.kp a.kp 0", "transform -o x.kp --fast a.kp 0 flip-h", "resize -o x.kp a.kp 0 3",
          "resize -o x.kp --anchor middle a.kp 0 3 3", "resize -o x.kp a.kp 0 three 3", "resize a.kp 0 3 3",
          "transform -o x.kp a.kp x flip-h"}) {
        const Run r = run(args);
        EXPECT_EQ(r.status, 2) << args;
        // The first letter is enough to tell the two commands apart: t for transform, otherwise
        // resize.
        const std::string usage = std::string("usage: kptool ") + (args[0] == 't' ? "transform" : "resize");
        EXPECT_NE(r.err.find(usage), std::string::npos) << args << ": " << r.err;
    }
}

// A bank one tile short of full, each tile named by the second terrain; turning the first, whose two
// tiles are asymmetric, would need two more.
TEST_F(KptoolTransform, TheTileLimitRefusesInOneLine) {
    // The two extra tiles would bring the bank to kTiles + 2, the 32769 that the message is
    // expected to name, one above the limit.
    constexpr int kTiles = kp::kMaxTileCount - 1;
    kptest::FileSpec s;
    s.tiles.resize(kTiles, kptest::patternTile(0));
    for (int i = 0; i < kTiles; ++i) {
        // The first two bytes hold the index, low byte first, so no two tiles are equal: tile 258
        // starts with 2 and 1. The other bytes stay those of the shared pattern.
        s.tiles[std::size_t(i)][0] = std::uint8_t(i);
        s.tiles[std::size_t(i)][1] = std::uint8_t(i >> 8);
    }
    // 255 x 129 gives 32895 cells, enough to name each of the 32767 tiles at least once when the
    // index wraps. With 128 rows there would be 32640, too few.
    kp::Terrain keeper = kp::Terrain::blank(255, 129);
    for (std::size_t c = 0; c < keeper.cellCount(); ++c)
        keeper.ground[c] = kp::TileRef(c % kTiles);
    s.terrains = {kptest::terrain(2, 1, {0, 1}, {kKtNone, kKtNone}, {0, 0}), keeper};
    const std::string in = put("full.kp", kptest::brixFile(s)), out = put("out.kp", {'o', 'l', 'd'});
    const Run r = run("transform -o " + out + " " + in + " 0 flip-v");
    expectOneLineNaming(r, in);
    EXPECT_NE(r.err.find("32769 tiles"), std::string::npos) << r.err;
    EXPECT_EQ(slurp(out), "old");
}

} // namespace
