// kptool import and merge run as a user would: refusals, failures and the ordered dither.

#include "document/kp_reader.h"
#include "document/kp_writer.h"
#include "import_export/kp_merge_core.h"
#include "kptool_process.h"
#include "support/kp_bytes.h"
#include "support/picture_files.h"
#include "support/png_files.h"

#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using kptest::slurp;

// Test fixture for import and merge. The temporary folder comes from KptoolProcess and belongs to
// one test object, so file names such as out.kp can recur across tests without meeting.
class KptoolImport : public kptest::KptoolProcess {
public:
    // A 32 x 32 picture is exactly one terrain cell, so importing it gives a single tile. The
    // colour is 0xRRGGBB with the same value at each pixel: 0x000060 is red 0, green 0, blue 96.
    std::string flatPicture(const char* name, int colour) {
        return put(name, kptest::bmpFile({32, 32, false, 24, {}, 0, [colour](int, int) { return colour; }}));
    }
    // The smallest document used here: one tile, shown by the ground of a 1 x 1 terrain whose top
    // layer is empty. Since a cell uses the tile, reading the file keeps it.
    std::string kpFile(const char* name) {
        kptest::FileSpec s;
        s.tiles = {kptest::patternTile(1)};
        s.terrains = {kptest::terrain(1, 1, {0}, {kp::kNoTile}, {0})};
        return put(name, kptest::brixFile(s));
    }
};

// Exit status 2 is for a command line that does not fit, while 1 is for a well-formed command that
// fails on its files. Each entry has one thing wrong: no -o, no picture, an unknown palette, an
// unknown dither mode, --into together with --palette, and a merge with a single input. The
// picture and base are valid, so they cannot be the cause of a refusal.
TEST_F(KptoolImport, RefusesArgumentsThatDoNotFit) {
    const std::string picture = flatPicture("p.bmp", 0x808080), base = kpFile("base.kp");
    const std::string out = path("out.kp");
    const std::vector<std::string> refused = {"import " + picture,
                                              "import -o " + out,
                                              "import -o " + out + " --palette grey " + picture,
                                              "import -o " + out + " --dither random " + picture,
                                              "import -o " + out + " --into " + base + " --palette std " +
                                                  picture,
                                              "merge -o " + out + " " + base};
    for (const std::string& args : refused) {
        const Run r = run(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_FALSE(r.err.empty()) << args;
    }
    // Checked once after the loop, which is enough because nothing in the test creates or removes
    // this file: a run that wrote it would still show here.
    EXPECT_FALSE(fs::exists(out));
}

TEST_F(KptoolImport, PicturesWrittenByImageMagickImportLikeTheirPlainCopies) {
    // ImageMagick writes BMP files with the 124-byte info header by default; each must give the same
    // file as the same pixels in a BMP with the 40-byte header.
    const struct {
        const char* name;
        QStringList arguments;
    } cases[] = {
        {"true.bmp", {"-size", "70x40", "gradient:red-blue"}},
        {"few.bmp", {"-size", "70x40", "gradient:yellow-green", "-colors", "16", "-type", "Palette"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString magick = m_dir.filePath(QString::fromLatin1(c.name));
        // convert must be installed and on the PATH. If it cannot start, waitForFinished() returns
        // false and the test fails instead of being skipped.
        QProcess convert;
        convert.start(QStringLiteral("convert"), QStringList(c.arguments) << magick);
        ASSERT_TRUE(convert.waitForFinished(60000) && convert.exitCode() == 0)
            << "ImageMagick's convert failed";
        const std::string bytes = slurp(magick.toStdString());
        // Guards the index below. A BMP has a 14-byte file header, and the info header that
        // follows starts with its own size in bytes 14 to 17, low byte first, so byte 14 alone
        // tells 124 from 40.
        ASSERT_GT(bytes.size(), 18u);
        EXPECT_EQ(std::uint8_t(bytes[14]), 124) << "the header ImageMagick writes";
        const QString plain = m_dir.filePath(QStringLiteral("plain.bmp"));
        // Converting to RGB32 drops a colour table, so the plain copy is true colour even where
        // ImageMagick wrote a palette picture. Both kinds must therefore import to the same bytes.
        ASSERT_TRUE(QImage(magick).convertToFormat(QImage::Format_RGB32).save(plain, "BMP"));
        ASSERT_EQ(std::uint8_t(slurp(plain.toStdString())[14]), 40);

        const Run fromMagick = run("import -o " + path("magick.kp") + " " + magick.toStdString());
        ASSERT_EQ(fromMagick.status, 0) << fromMagick.err;
        const Run fromPlain = run("import -o " + path("plain.kp") + " " + plain.toStdString());
        ASSERT_EQ(fromPlain.status, 0) << fromPlain.err;
        // Compared inside EXPECT_TRUE so that a mismatch does not print two binary files.
        EXPECT_TRUE(slurp(path("magick.kp")) == slurp(path("plain.kp")));
        kp::KpDocument doc;
        ASSERT_TRUE(kp::readKpFile(path("magick.kp"), doc).ok());
        ASSERT_EQ(doc.terrainCount(), 1);
        // 70 x 40 pixels do not fill whole cells, and import rounds up: 70 / 32 gives 3 columns
        // and 40 / 32 gives 2 rows.
        EXPECT_EQ(doc.terrains[0].width, 3);
        EXPECT_EQ(doc.terrains[0].height, 2);
    }
}

TEST_F(KptoolImport, AFailureNamesTheFileAndLeavesTheOutputAlone) {
    const std::string good = flatPicture("good.bmp", 0x102030), bad = put("bad.bmp", {'B', 'M'}),
                      base = kpFile("base.kp");
    const std::string broken = put("broken.kp", {'K', 'T', 'P', '0', 0});
    // A true-colour PNG with a damaged row: no palette of its own, and damaged too; one line all the same.
    const std::string damaged =
        put("damaged.png", kptest::rgbPngFile(
                               64, 64, [](int x, int y) { return std::uint32_t(x * 4 + y); },
                               kptest::PngDamage::FilterByte));
    struct Case {
        std::string args;
        std::string names;
    };
    // The faulty file comes after good ones in the first and last cases, so work already done on
    // earlier inputs must not reach OUT. put() returns the full path, and that full path has to
    // appear in the message.
    const Case cases[] = {
        {"import -o " + path("out.kp") + " " + good + " " + bad, bad},
        {"import -o " + path("out.kp") + " --palette picture " + good, good},
        {"import -o " + path("out.kp") + " --palette picture " + damaged, damaged},
        {"import -o " + path("out.kp") + " --into " + broken + " " + good, broken},
        {"merge -o " + path("out.kp") + " " + base + " " + base + " " + broken + " " + base, broken},
    };
    for (const Case& c : cases) {
        // Written afresh for each case, so a case that damaged OUT cannot make the following ones
        // fail as well.
        put("out.kp", {'o', 'l', 'd'});
        const Run r = run(c.args);
        expectOneLineNaming(r, c.names);
        EXPECT_EQ(slurp(path("out.kp")), "old") << c.args;
    }
}

// BASE's tiles go to OUT straight from the file where they can; OUT is the same either way.
TEST_F(KptoolImport, MergeWritesWhatTheMergeOfTheDocumentsGives) {
    // Writes n into the first two bytes, low byte first, so tiles stay distinct although the
    // pattern repeats after seven: 2049 is 0x0801 and gives bytes 1 and 8. This holds for n up to
    // 65535.
    const auto tile = [](int n) {
        kp::Tile t = kptest::patternTile(n % 7);
        t[0] = std::uint8_t(n), t[1] = std::uint8_t(n >> 8);
        return t;
    };
    // 2049 tiles: past the first chunk of a tile bank. The other file shares two of them and adds two.
    kptest::FileSpec baseSpec;
    for (int n = 0; n < 2049; ++n)
        baseSpec.tiles.push_back(tile(n));
    // 255 x 9 is 2295 cells, enough for the 2049 tiles to be used once each. The other 246 cells
    // stay as blank() made them.
    kp::Terrain big = kp::Terrain::blank(255, 9);
    for (std::size_t c = 0; c < 2049; ++c)
        big.ground[c] = kp::TileRef(c);
    baseSpec.terrains = {big};
    kptest::FileSpec otherSpec;
    // Tiles 5 and 2048 equal tiles of BASE byte for byte, one on each side of the chunk boundary;
    // 3000 and 4000 match none. The terrain refers to them as 0 to 3, numbers that mean other
    // tiles in BASE, so the merge has to renumber the cells.
    otherSpec.tiles = {tile(5), tile(3000), tile(2048), tile(4000)};
    otherSpec.terrains = {
        kptest::terrain(2, 2, {0, 1, 2, 3}, {3, kp::kNoTile, 0, kp::kNoTile}, {1, 2, 3, 4})};
    kptest::FileSpec unusedSpec = baseSpec;
    unusedSpec.tiles.push_back(tile(7000)); // no cell uses it: it is dropped on reading
    const std::string other = put("other.kp", kptest::brixFile(otherSpec));

    struct Case {
        const char* name;
        std::vector<std::uint8_t> base;
        bool inPlace;
    };
    const Case cases[] = {
        {"every tile of BASE used", kptest::brixFile(baseSpec), false},
        {"a tile of BASE unused", kptest::brixFile(unusedSpec), false},
        {"the game's layout", kptest::officialFile(baseSpec, 0), false},
        {"OUT is BASE", kptest::brixFile(baseSpec), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string base = put("base.kp", c.base);
        // The expected bytes are worked out before kptool runs, because in the last case the run
        // overwrites base itself. Both documents are read again for each case: the merge changes
        // want and takes over incoming.
        kp::KpDocument want, incoming;
        ASSERT_TRUE(kp::readKpFile(base, want).ok());
        ASSERT_TRUE(kp::readKpFile(other, incoming).ok());
        // The comparison is byte for byte, so the expected document needs the normalised terrain
        // type before it is merged and encoded.
        want.terrainType = kp::normalisedTerrainType(want.terrainType);
        kp::MergeProgress quiet;
        std::string failure;
        ASSERT_EQ(kp::mergeKpDocument(want, std::move(incoming), quiet, failure), kp::MergeResult::Merged);
        std::vector<std::uint8_t> wanted;
        ASSERT_TRUE(kp::encodeKp(want, wanted).ok());

        const std::string out = c.inPlace ? base : path("out.kp");
        const Run r = run("merge -o " + out + " " + base + " " + other);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(slurp(out), std::string(wanted.begin(), wanted.end()));
    }
}

TEST_F(KptoolImport, OrderedDitherMixesEntriesWhereNearestKeepsOne) {
    // Blue 96 lies halfway between two entries of the default palette, blue 64 and blue 128.
    const std::string picture = flatPicture("blue.bmp", 0x000060);
    for (const char* mode : {"nearest", "ordered"}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(
            run(std::string("import -o ") + path("out.kp") + " --dither " + mode + " " + picture).status, 0);
        kp::KpDocument doc;
        ASSERT_TRUE(kp::readKpFile(path("out.kp"), doc).ok());
        ASSERT_EQ(doc.tileCount(), 1);
        // The distinct palette indices in the tile. A flat picture asks for the same colour at
        // each pixel, so nearest gives one index whichever of the two entries wins, while ordered
        // has to give at least two.
        const std::set<int> used(doc.tiles[0].begin(), doc.tiles[0].end());
        EXPECT_EQ(used.size() > 1, std::string(mode) == "ordered") << used.size();
    }
}

} // namespace
