// kptool palette: the palette out as a file of each format and back in, with and without remap.

#include "document/kp_reader.h"
#include "import_export/palette_file.h"
#include "kptool_process.h"
#include "support/file_contents.h"
#include "support/kp_bytes.h"

#include <gtest/gtest.h>

namespace {

using kptest::FileSpec;
using kptest::slurp;

// Adds nothing to KptoolProcess; it gives these tests a suite name of their own.
class KptoolPalette : public kptest::KptoolProcess {};

// A file as kptool writes it (every tile used), so a rewrite that changes nothing gives its bytes back.
std::vector<std::uint8_t> kpalFile(std::uint8_t paletteSeed = 1) {
    FileSpec s;
    s.paletteSeed = paletteSeed;
    s.word = 1; // urban, as the editor saves it
    s.typeCode = 1;
    s.tiles = {kptest::patternTile(0), kptest::patternTile(1)};
    // The two ground cells use tiles 0 and 1, so reading drops neither. A tile left unused here
    // would make the byte comparisons below fail.
    s.terrains = {kptest::terrain(2, 1, {0, 1}, {1, kp::kNoTile}, {0, 0})};
    return kptest::brixFile(s);
}

// Uses EXPECT because a gtest ASSERT cannot stand in a function that returns a value. After a
// failed read the test is marked as failed but goes on with whatever doc holds.
kp::KpDocument kpalRead(const std::string& path) {
    kp::KpDocument doc;
    EXPECT_TRUE(kp::readKpFile(path, doc).ok()) << path;
    return doc;
}

TEST_F(KptoolPalette, EachFormatTakesThePaletteOutAndPutsItBackUnchanged) {
    const std::vector<std::uint8_t> bytes = kpalFile();
    const std::string file = put("in.kp", bytes);
    const kp::KpDocument doc = kpalRead(file);
    // The extension alone picks the format, both when kptool writes the file and when it reads it
    // back.
    for (const char* name : {"p.gpl", "p.pal", "p.act"}) {
        SCOPED_TRACE(name);
        const Run out = run("palette -o " + path(name) + " " + file);
        ASSERT_EQ(out.status, 0) << out.err;
        kp::PaletteFile read;
        ASSERT_TRUE(kp::loadPaletteFile(path(name), read).ok());
        EXPECT_EQ(read.format, kp::paletteFormatForPath(name));
        for (std::size_t k = 0; k < 256; ++k) {
            EXPECT_EQ(read.colours[k].red, doc.palette()[k].red);
            EXPECT_EQ(read.colours[k].green, doc.palette()[k].green);
            EXPECT_EQ(read.colours[k].blue, doc.palette()[k].blue);
        }
        // The palette set here is the one the file already has, so --remap must map each index the
        // tiles use to itself. Moving a pixel to another entry of equal colour would look the same
        // but change the bytes.
        for (const char* remap : {"", " --remap"}) {
            SCOPED_TRACE(remap);
            const Run set = run(std::string("palette --set ") + path(name) + remap + " -o " + path("out.kp") + " " + file);
            ASSERT_EQ(set.status, 0) << set.err;
            const std::string back = slurp(path("out.kp"));
            EXPECT_TRUE(back == std::string(bytes.begin(), bytes.end()));
        }
    }
}

TEST_F(KptoolPalette, SetKeepsIndicesOrRemapsToTheNewColours) {
    const std::string file = put("in.kp", kpalFile());
    const kp::KpDocument doc = kpalRead(file);
    // The palette with its entries in the opposite order: index k now shows the colour of 255 - k.
    kp::Palette reversed{};
    // For example, reversed[0] takes entry 255 and reversed[252] takes entry 3.
    for (std::size_t k = 0; k < 256; ++k)
        reversed[k] = doc.palette()[255 - k];
    ASSERT_TRUE(kp::savePaletteFile(path("rev.act"), reversed).ok());

    // Without --remap the tile bytes stay as they are, so the pixels change colour: index 0 now
    // shows what 255 showed.
    ASSERT_EQ(run("palette --set " + path("rev.act") + " -o " + path("kept.kp") + " " + file).status, 0);
    const kp::KpDocument kept = kpalRead(path("kept.kp"));
    EXPECT_TRUE(kept.tiles == doc.tiles);
    EXPECT_EQ(kept.palette()[0].red, doc.palette()[255].red);

    // With --remap the indices change instead. The reversed palette holds the same 256 colours, so
    // each old colour has an exact match: a pixel of index 3 can become 252.
    ASSERT_EQ(run("palette --set " + path("rev.act") + " --remap -o " + path("mapped.kp") + " " + file).status, 0);
    const kp::KpDocument mapped = kpalRead(path("mapped.kp"));
    // The loop below indexes both tile lists with the same t, so a difference in length has to
    // stop the test here.
    ASSERT_EQ(mapped.tiles.size(), doc.tiles.size());
    // Every pixel shows the colour it showed before.
    for (std::size_t t = 0; t < doc.tiles.size(); ++t)
        for (std::size_t i = 0; i < kp::kTileBytes; ++i) {
            const kp::PaletteEntry& was = doc.palette()[doc.tiles[t][i]];
            const kp::PaletteEntry& now = mapped.palette()[mapped.tiles[t][i]];
            ASSERT_TRUE(was.red == now.red && was.green == now.green && was.blue == now.blue)
                << "tile " << t << " pixel " << i;
        }
    // Needed beside the colour check, which would also pass if --set had left both palette and
    // tiles unchanged.
    EXPECT_FALSE(mapped.tiles == doc.tiles);
}

TEST_F(KptoolPalette, FailuresSayWhyAndLeaveTheOutputAlone) {
    const std::string file = put("in.kp", kpalFile());
    // 256 colours of three bytes take 768 bytes, so 700 is too short, and the message has to give
    // the size found.
    put("short.act", std::vector<std::uint8_t>(700, 0));
    put("bad.gpl", {'G', 'I', 'M', 'P', ' ', 'P', 'a', 'l', 'e', 't', 't', 'e', '\n', '1', ' ', '2', '\n'});
    put("damaged.kp", {'K', 'P'});
    put("out.kp", {'o', 'l', 'd'});
    const struct {
        std::string args;
        std::string named;
        const char* why;
    } cases[] = {
        {"palette --set " + path("short.act") + " -o " + path("out.kp") + " " + file, "short.act", "700 bytes"},
        {"palette --set " + path("bad.gpl") + " -o " + path("out.kp") + " " + file, "bad.gpl", "line 2"},
        {"palette --set " + path("missing.gpl") + " -o " + path("out.kp") + " " + file, "missing.gpl", "cannot open"},
        {"palette -o " + path("out.txt") + " " + file, "out.txt", ".gpl, .pal or .act"},
        {"palette -o " + path("p.gpl") + " " + path("damaged.kp"), "damaged.kp", ""},
        {"palette -o " + path("nofolder/p.gpl") + " " + file, "nofolder", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const Run r = run(c.args);
        expectOneLineNaming(r, c.named);
        EXPECT_NE(r.err.find(c.why), std::string::npos) << r.err;
    }
    // out.kp is written once, before the loop, so a change made by any of the cases that target it
    // shows here.
    EXPECT_EQ(slurp(path("out.kp")), "old");
    EXPECT_FALSE(std::filesystem::exists(path("out.txt")));
    // Here the output name is fine but the input is damaged: the document must be read before the
    // palette file is created.
    EXPECT_FALSE(std::filesystem::exists(path("p.gpl")));
}

TEST_F(KptoolPalette, UsageErrorsExitTwo) {
    // No test file called a.kp exists. Status 2 rather than 1 shows that the arguments are judged
    // before a file is opened. The cases include --remap without --set, which has no new palette
    // to map to.
    for (const char* args : {"palette", "palette a.kp", "palette -o p.gpl", "palette -o p.gpl a.kp b.kp",
                             "palette --remap -o p.gpl a.kp", "palette --set", "palette --frob -o p.gpl a.kp"}) {
        const Run r = run(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.err.find("usage: kptool palette"), std::string::npos) << args << r.err;
    }
}

} // namespace
