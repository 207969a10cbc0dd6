// kptool replace and render run as a user would, against the editor's own replace and canvas renderer.

#include "canvas/canvas_renderer.h"
#include "support/kp_bytes.h"
#include "document/kp_reader.h"
#include "document/kp_writer.h"
#include "kptool_process.h"
#include "import_export/picture_replace.h"
#include "canvas/terrain_picture.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

using kptest::slurp;

// Test fixture for replace and render. Its document is shared by the tests below, and their cases
// depend on its shape: terrain numbers 0 to 2, with terrain 0 being 3 columns by 2 rows.
class KptoolPictures : public kptest::KptoolProcess {
public:
    // Three terrains: 3 x 2 with both layers and attributes, 1 x 1, and 2 x 1 with no tiles.
    std::string kpFile() {
        kptest::FileSpec s;
        // The cells of the terrains use each of the four tiles, so none is dropped on reading. The
        // merge test at the end counts on finding exactly four.
        s.tiles = {kptest::patternTile(1), kptest::patternTile(2), kptest::patternTile(3),
                   kptest::patternTile(4)};
        s.terrains = {kptest::terrain(3, 2, {0, 1, 2, 1, kp::kNoTile, 0},
                                      {kp::kNoTile, 3, kp::kNoTile, 3, 3, 2}, {0, 1, 5, 9, 35, 36}),
                      kptest::terrain(1, 1, {2}, {3}, {2}),
                      kptest::terrain(2, 1, {kp::kNoTile, kp::kNoTile}, {kp::kNoTile, kp::kNoTile}, {0, 0})};
        return put("in.kp", kptest::brixFile(s));
    }
};

// A picture of cols x rows cells, each cell one palette colour of the document, as a true-colour PNG.
std::string flatCells(KptoolPictures& t, const std::string& name, const kp::Palette& palette, int cols,
                      int rows, const std::vector<int>& entries) {
    QImage image(cols * 32, rows * 32, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // Entries run row by row, so there must be cols x rows of them, each a palette index
            // from 0 to 255. In a picture two cells wide, pixel (40, 5) lies in cell 0 * 2 + 1 and
            // takes entries[1].
            const kp::PaletteEntry& e = palette[std::size_t(entries[std::size_t((y / 32) * cols + x / 32)])];
            image.setPixel(x, y, qRgb(e.red, e.green, e.blue));
        }
    const std::string path = t.path(name);
    // The extension in name picks the file format. PNG is lossless, so the palette colours reach
    // kptool exactly.
    EXPECT_TRUE(image.save(QString::fromStdString(path)));
    return path;
}

TEST_F(KptoolPictures, ReplaceWritesWhatTheEditorSavesAfterReplacingTheCellsUnderThePicture) {
    const std::string in = kpFile();
    kp::KpDocument doc;
    ASSERT_TRUE(kp::readKpFile(in, doc).ok());
    // The expected bytes come from this document, so its terrain type has to be normalised as in
    // the file kptool writes.
    doc.terrainType = kp::normalisedTerrainType(doc.terrainType);
    const kp::Palette& palette = doc.palette();
    struct Case {
        const char* options;
        int terrain;
        int column, row, cols, rows;
        kp::BmpLayer layer;
        std::vector<int> entries;
    };
    // The options are joined directly to the input path, so those given end in a space. Terrain 0
    // has columns 0 to 2 and rows 0 to 1: the second and third cases end exactly at its edge, one
    // with a picture two cells wide and one with a picture two cells high.
    const Case cases[] = {
        {"", 0, 0, 0, 2, 1, kp::BmpLayer::Ground, {0, 9}},
        {"--at 1,1 --layer top ", 0, 1, 1, 2, 1, kp::BmpLayer::Top, {0, 0}},
        {"--layer ground --at 2,0 ", 0, 2, 0, 1, 2, kp::BmpLayer::Ground, {200, 200}},
        {"--layer top ", 1, 0, 0, 1, 1, kp::BmpLayer::Top, {17}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        const std::string picture = flatCells(*this, "p.png", palette, c.cols, c.rows, c.entries);
        const std::string out = path("out.kp");
        const Run r =
            run("replace -o " + out + " " + c.options + in + " " + std::to_string(c.terrain) + " " + picture);
        ASSERT_EQ(r.status, 0) << r.err;

        // A fresh copy for each case, because the replace below changes it. doc stays as read,
        // which also keeps the palette reference taken from it valid.
        kp::KpDocument expected = doc;
        const kp::Terrain& t = expected.terrains[std::size_t(c.terrain)];
        // One byte per cell, 1 where the picture lies. For --at 1,1 with a 2 x 1 picture these are
        // cells (1,1) and (2,1).
        std::vector<std::uint8_t> selected(t.cellCount(), 0);
        for (int row = c.row; row < c.row + c.rows; ++row)
            for (int column = c.column; column < c.column + c.cols; ++column)
                selected[t.cellIndex(column, row)] = 1;
        const kp::PictureReplaceResult done = kp::replaceLayerFromPicture(
            expected, c.terrain, selected, c.layer, true, QString::fromStdString(picture));
        EXPECT_EQ(done.status, kp::ReplaceStatus::Replaced);
        std::vector<std::uint8_t> bytes;
        ASSERT_TRUE(kp::encodeKp(expected, bytes).ok());
        EXPECT_TRUE(slurp(out) == std::string(bytes.begin(), bytes.end())) << "the bytes differ";
    }
}

TEST_F(KptoolPictures, ReplaceFailuresSayWhyAndLeaveTheOutputAlone) {
    const std::string in = kpFile();
    kp::KpDocument doc;
    ASSERT_TRUE(kp::readKpFile(in, doc).ok());
    const std::string out = put("out.kp", {'o', 'l', 'd'});
    const std::string two = flatCells(*this, "two.png", doc.palette(), 2, 1, {3, 4});
    // 40 pixels is not a whole number of cells. Rounded up to two cells the picture would fit
    // terrain 0, so its size is the one thing replace can object to; import, by contrast, accepts
    // such sizes.
    QImage odd(40, 32, QImage::Format_RGB32);
    // A new QImage has undefined pixels until it is filled.
    odd.fill(Qt::black);
    ASSERT_TRUE(odd.save(QString::fromStdString(path("odd.png"))));
    const struct {
        std::string args;
        std::string named;
    } cases[] = {
        {in + " 3 " + two, in},
        {path("none.kp") + " 0 " + two, path("none.kp")},
        {in + " 0 " + path("none.png"), path("none.png")},
        {in + " 0 " + path("odd.png"), path("odd.png")},
        {"--at 2,0 " + in + " 0 " + two, two},
        {"--at 0,2 " + in + " 0 " + two, two},
        {in + " 1 " + two, two},
    };
    // The message must name the file at fault. A terrain number that does not exist is blamed on
    // the document, whereas a picture reaching past the terrain is blamed on the picture: two
    // cells from column 2 would need column 3, and row 2 is below the last row.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        expectOneLineNaming(run("replace -o " + out + " " + c.args), c.named);
        EXPECT_EQ(slurp(out), "old");
    }
    // In order: no -o, a position without its row, an unknown layer, and no picture.
    for (const char* args : {"replace a.kp 0 p.png", "replace -o x.kp --at 1 a.kp 0 p.png",
                             "replace -o x.kp --layer sky a.kp 0 p.png", "replace -o x.kp a.kp 0"}) {
        const Run r = run(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.err.find("usage: kptool replace"), std::string::npos) << args;
    }
}

TEST_F(KptoolPictures, RenderShowsWhatTheCanvasShowsForEachLayerSetAndScale) {
    const std::string in = kpFile();
    kp::KpDocument doc;
    ASSERT_TRUE(kp::readKpFile(in, doc).ok());
    const QImage strip = QImage(QStringLiteral(KP_SOURCE_DIR "/resources/attribute_icons.png"))
                             .convertToFormat(QImage::Format_RGB32);
    // 36 icons of 32 x 32 side by side. A missing resource loads as an empty image, so it is
    // caught here instead of showing up as wrong pixels later.
    ASSERT_EQ(strip.size(), QSize(1152, 32));
    // The toggles stand in the order ground, top, attributes, grid. A null list leaves --layers
    // out, which must mean ground and top. The last set names the layers in another order, which
    // must not alter the picture.
    const struct {
        const char* list;
        kp::LayerToggles layers;
    } sets[] = {
        {nullptr, {true, true, false, false}},
        {"ground", {true, false, false, false}},
        {"top,grid", {false, true, false, true}},
        {"attributes", {false, false, true, false}},
        {"grid,attributes,top,ground", {true, true, true, true}},
    };
    for (const auto& set : sets)
        for (const int scale : {1, 2, 16}) {
            SCOPED_TRACE(testing::Message() << (set.list ? set.list : "default") << " x" << scale);
            const std::string out = path("r.png");
            std::string args = "render -o " + out;
            // Scale 1 is tested by leaving the option out, so the default is covered too.
            if (scale != 1)
                args += " --scale " + std::to_string(scale);
            if (set.list)
                args += std::string(" --layers ") + set.list;
            const Run r = run(args + " " + in + " 0");
            ASSERT_EQ(r.status, 0) << r.err;

            // The zoomed canvas's picture: at 1x what the canvas shows, grid lines one pixel wide at
            // every zoom.
            const QImage canvas = kp::renderTerrainPicture(doc, 0, scale, set.layers, strip);
            const QImage read(QString::fromStdString(out), "PNG");
            // Terrain 0 is 3 x 2 cells of 32 pixels, 96 x 64 at scale 1 and 1536 x 1024 at scale
            // 16. The size is asserted first because the loop below takes its bounds from this
            // picture.
            ASSERT_EQ(read.size(), QSize(96 * scale, 64 * scale));
            EXPECT_FALSE(read.hasAlphaChannel());
            for (int y = 0; y < read.height(); ++y)
                for (int x = 0; x < read.width(); ++x)
                    ASSERT_EQ(read.pixel(x, y), canvas.pixel(x, y)) << x << "," << y;
        }
}

TEST_F(KptoolPictures, RenderAllWritesOneFilePerTerrainIntoANewFolder) {
    const std::string in = kpFile();
    // Neither folder exists yet, so --all has to create both levels.
    const std::string dir = path("new/folder");
    const Run r = run("render -o " + dir + " --all --scale 2 " + in);
    ASSERT_EQ(r.status, 0) << r.err;
    // Cells are 64 pixels wide at scale 2, so 3 x 2, 1 x 1 and 2 x 1 cells give these sizes.
    const QSize sizes[] = {{192, 128}, {64, 64}, {128, 64}};
    for (int t = 0; t < 3; ++t) {
        char name[32];
        std::snprintf(name, sizeof name, "/terrain-%03d.png", t);
        EXPECT_EQ(QImage(QString::fromStdString(dir + name)).size(), sizes[t]) << name;
    }
    EXPECT_FALSE(fs::exists(dir + "/terrain-003.png"));
    // Nothing drawn is the see-through colour.
    EXPECT_EQ(QImage(QString::fromStdString(dir + "/terrain-002.png")).pixel(5, 5), qRgb(88, 0, 0));

    const std::string out = put("old.png", {'o', 'l', 'd'});
    expectOneLineNaming(run("render -o " + out + " " + in + " 3"), in);
    expectOneLineNaming(run("render -o " + out + " " + path("none.kp") + " 0"), path("none.kp"));
    // Without --all a missing folder is an error and is not created.
    expectOneLineNaming(run("render -o " + path("missing/x.png") + " " + in + " 0"), path("missing/x.png"));
    // With --all the output is a folder, so an existing ordinary file of that name is refused and,
    // as checked next, keeps its content.
    expectOneLineNaming(run("render -o " + out + " --all " + in), out);
    EXPECT_EQ(slurp(out), "old");
    // In order: a scale that is not offered, an unknown layer, no terrain number, and a terrain
    // number together with --all.
    for (const char* args : {"render -o x.png --scale 3 a.kp 0", "render -o x.png --layers sky a.kp 0",
                             "render -o x.png a.kp", "render -o d --all a.kp 0"}) {
        const Run bad = run(args);
        EXPECT_EQ(bad.status, 2) << args;
        EXPECT_NE(bad.err.find("usage: kptool render"), std::string::npos) << args;
    }
}

TEST_F(KptoolPictures, MergeRunsWithoutThePictureModule) {
    // kptool alone in a folder of its own: merge must not need the module that brings in Qt.
    const fs::path alone = fs::path(path("alone"));
    fs::create_directories(alone);
    fs::copy_file(KPTOOL_PATH, alone / "kptool");
    const std::string in = kpFile();
    const std::string out = path("merged.kp");
    // Built by hand because run() starts the kptool at KPTOOL_PATH, not the copy. Standard error
    // still goes to the same file, so the checks can read it.
    const std::string command =
        (alone / "kptool").string() + " merge -o " + out + " " + in + " " + in + " 2>'" + path("err") + "'";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << slurp(path("err"));
    kp::KpDocument merged;
    ASSERT_TRUE(kp::readKpFile(out, merged).ok());
    // Terrains are appended, not shared: three from each copy of the input make six.
    EXPECT_EQ(merged.terrainCount(), 6);
    EXPECT_EQ(merged.tileCount(), 4) << "every tile of the second copy is shared";
    // The commands that do need the module say so plainly.
    const std::string render =
        (alone / "kptool").string() + " render -o " + path("x.png") + " " + in + " 0 2>'" + path("err") + "'";
    const int failed = std::system(render.c_str());
    // An ordinary exit with status 1 means the program itself started and reported the problem; a
    // status of 2 would blame the arguments.
    EXPECT_TRUE(WIFEXITED(failed) && WEXITSTATUS(failed) == 1);
    EXPECT_NE(slurp(path("err")).find("kptool_pictures.so"), std::string::npos);
}

} // namespace
