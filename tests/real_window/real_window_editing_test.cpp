// Editing with the mouse alone in a real X server: block mode, the layer export, attributes and pixels,
// each ending in a file whose bytes are checked.

#include "import_export/bmp_export.h"
#include "document/kp_reader.h"
#include "document/kp_writer.h"
#include "import_export/picture_replace.h"
#include "real_window_support.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

namespace {

using namespace kptest;

// Block mode with the mouse alone: drag a rectangle of cells on the canvas, delete them, save.
TEST_F(RealWindow, DeletingADraggedRectangleIsSaved) {
    ASSERT_TRUE(open("blocks.kp"));
    const QString& file = editor.file;
    const Window& w = editor.window;
    const QPoint canvas = editor.canvas;

    const QPoint blockMode = w.origin + QPoint(225 + 96 + 12, 72 + 12);
    const QPoint deleteCells = w.origin + QPoint(225 + 128 + 196 + 12, 20 + 12);
    const QPoint save = w.origin + QPoint(225 + 12, 48 + 12);
    clickAt(x, blockMode);
    const auto xdo = [this](QStringList args) { x.run(QStringLiteral("xdotool"), args); };
    const QPoint from = canvas + QPoint(32 * 1 + 10, 10), to = canvas + QPoint(32 * 2 + 20, 32 + 20);
    xdo({QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y())});
    xdo({QStringLiteral("mousedown"), QStringLiteral("1")});
    xdo({QStringLiteral("mousemove"), QString::number(from.x() + 20), QString::number(from.y() + 20)});
    xdo({QStringLiteral("mousemove"), QString::number(to.x()), QString::number(to.y())});
    xdo({QStringLiteral("mouseup"), QStringLiteral("1")});

    // The dragged cells are tinted: blue at 255 over what they showed.
    QElapsedTimer clock;
    clock.start();
    QImage screen;
    do {
        screen = x.screenshot();
    } while (qBlue(screen.pixel(canvas + QPoint(32 * 2 + 5, 32 + 5))) != 255 && clock.elapsed() < 10000);
    EXPECT_EQ(qBlue(screen.pixel(canvas + QPoint(32 * 2 + 5, 32 + 5))), 255);

    clickAt(x, deleteCells);
    for (std::size_t n : {1u, 2u, 5u, 6u})
        contents.terrains[0].ground[n] = contents.terrains[0].top[n] = kp::kNoTile;
    EXPECT_EQ(savedBytes(x, save, file), kptest::withFixturePalette(kptest::brixFile(contents)));
}

// The ground export through the real save dialog: a name typed without an extension gets ".BMP".
TEST_F(RealWindow, GroundExportWritesTheChosenFile) {
    ASSERT_TRUE(open("export.kp"));
    const QString& file = editor.file;
    const Window& w = editor.window;
    const QPoint canvas = editor.canvas;

    clickAt(x, w.origin + QPoint(225 + 96 + 12, 72 + 12));        // block mode
    clickAt(x, w.origin + QPoint(225 + 128 + 140 + 12, 20 + 12)); // one cell at a time
    clickAt(x, canvas + QPoint(32 * 1 + 16, 16));
    clickAt(x, canvas + QPoint(32 * 2 + 16, 32 + 16));
    clickAt(x, w.origin + QPoint(225 + 128 + 252 + 12, 20 + 12)); // ground to BMP
    ASSERT_TRUE(
        findWindow(x, QStringLiteral("--name"), QStringLiteral("Save selected blocks to BMP"), QSize())
            .found);
    // The dialog shows before its name field takes the keyboard; on a busy machine typed keys went astray.
    QThread::msleep(300);
    const QString typed = dir.filePath(QStringLiteral("ground"));
    x.run(QStringLiteral("xdotool"),
          {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("5"), typed});
    x.run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});

    const std::vector<std::uint8_t> written = waitForFile(typed + QStringLiteral(".BMP"));
    // Cells (1, 0) and (2, 1): a 2 x 2-cell picture whose other two cells are index 0.
    const kp::Terrain& t = contents.terrains[0];
    std::vector<std::uint8_t> selected(t.cellCount(), 0);
    selected[1] = selected[6] = 1;
    kp::KpDocument doc;
    ASSERT_TRUE(kp::readKpFile(file.toStdString(), doc).ok());
    EXPECT_EQ(written, kp::layerBmpBytes(doc, doc.terrains[0], selected, kp::BmpLayer::Ground, true));
}

// The round trip with another pixel editor: export the ground of two cells, paint one block of the
// picture with ImageMagick, replace the ground from it, save. The saved file is the one the core makes
// of the same picture, and the painted cell now shows the painted block.
TEST_F(RealWindow, GroundEditedOutsideComesBackThroughReplaceFromPicture) {
    ASSERT_TRUE(open("replace.kp"));
    const Window& w = editor.window;
    const QPoint canvas = editor.canvas;
    kp::KpDocument doc;
    ASSERT_TRUE(kp::readKpFile(editor.file.toStdString(), doc).ok());

    clickAt(x, w.origin + QPoint(225 + 96 + 12, 72 + 12));        // block mode
    clickAt(x, w.origin + QPoint(225 + 128 + 140 + 12, 20 + 12)); // one cell at a time
    clickAt(x, canvas + QPoint(32 * 1 + 16, 16));
    clickAt(x, canvas + QPoint(32 * 2 + 16, 32 + 16));
    clickAt(x, w.origin + QPoint(225 + 128 + 252 + 12, 20 + 12)); // ground to BMP
    const QString exported = dir.filePath(QStringLiteral("ground.bmp"));
    ASSERT_TRUE(answer(x, QStringLiteral("Save selected blocks to BMP"), exported, QStringLiteral("Return")));
    ASSERT_FALSE(waitForFile(exported).empty()) << "nothing was exported";

    // Palette entry 9 over the picture's top-left block, which is cell (1, 0).
    const kp::PaletteEntry& paint = doc.palette()[9];
    const QString edited = dir.filePath(QStringLiteral("edited.bmp"));
    QProcess magick;
    magick.start(QStringLiteral("convert"),
                 {exported, QStringLiteral("-fill"),
                  QStringLiteral("rgb(%1,%2,%3)").arg(paint.red).arg(paint.green).arg(paint.blue),
                  QStringLiteral("-draw"), QStringLiteral("rectangle 0,0 31,31"), edited});
    ASSERT_TRUE(magick.waitForFinished(60000) && magick.exitCode() == 0) << "ImageMagick's convert failed";

    clickAt(x, w.origin + QPoint(225 + 128 + 324 + 12, 20 + 12)); // ground from a picture
    ASSERT_TRUE(answer(x, QStringLiteral("Replace from picture"), edited, QStringLiteral("Return")));
    const std::vector<std::uint8_t> saved = savedBytes(x, w.origin + QPoint(225 + 12, 48 + 12), editor.file);
    ASSERT_FALSE(saved.empty()) << "nothing was saved";

    std::vector<std::uint8_t> selected(doc.terrains[0].cellCount(), 0);
    selected[1] = selected[6] = 1;
    ASSERT_EQ(kp::replaceLayerFromPicture(doc, 0, selected, kp::BmpLayer::Ground, true, edited).status,
              kp::ReplaceStatus::Replaced);
    std::vector<std::uint8_t> expected;
    ASSERT_TRUE(kp::encodeKp(doc, expected).ok());
    EXPECT_EQ(saved, expected);
    kp::KpDocument reread;
    ASSERT_TRUE(kp::readKpFile(editor.file.toStdString(), reread).ok());
    const kp::TileRef painted = reread.terrains[0].ground[1];
    ASSERT_GE(painted, 0);
    for (const std::uint8_t index : reread.tiles[std::size_t(painted)]) {
        const kp::PaletteEntry& e = reread.palette()[index];
        ASSERT_TRUE(e.red == paint.red && e.green == paint.green && e.blue == paint.blue);
    }
}

// Attribute mode with the mouse alone: pick an icon on the strip, paint one cell, clear another, save.
TEST_F(RealWindow, PaintedAttributesAreSaved) {
    ASSERT_TRUE(open("attributes.kp"));
    const QString& file = editor.file;
    const Window& w = editor.window;
    const QPoint canvas = editor.canvas;

    clickAt(x, w.origin + QPoint(225 + 96 + 12, 48 + 12));               // attribute mode
    clickAt(x, w.origin + QPoint(225 + 128 + 8 + 32 * 7 + 16, 18 + 16)); // icon 7 on the strip
    clickAt(x, canvas + QPoint(32 * 2 + 16, 32 + 16));                   // paints cell (2, 1)
    const QPoint cleared = canvas + QPoint(32 * 2 + 16, 16);             // cell (2, 0) holds 3
    x.run(QStringLiteral("xdotool"),
          {QStringLiteral("mousemove"), QString::number(cleared.x()), QString::number(cleared.y()),
           QStringLiteral("click"), QStringLiteral("3")});

    contents.terrains[0].attributes[6] = 7;
    contents.terrains[0].attributes[2] = 0;
    EXPECT_EQ(savedBytes(x, w.origin + QPoint(225 + 12, 48 + 12), file),
              kptest::withFixturePalette(kptest::brixFile(contents)));
}

TEST_F(RealWindow, PixelEditsWithTheMouseAreSavedAsNewTiles) {
    ASSERT_TRUE(open("pixels.kp"));
    const QString& file = editor.file;
    const Window& w = editor.window;
    const QPoint canvas = editor.canvas;

    // Places inside the "Edit terran" frame, which stands 128 pixels into the editing area.
    const QPoint frame = w.origin + QPoint(225 + 128, 0);
    const auto centre = [&](int left, int top, int width, int height) {
        return frame + QPoint(left + width / 2, top + height / 2);
    };
    const auto swatch = [&](int entry) {
        return frame + QPoint(170 + entry % 16 * 4 + 2, 20 + entry / 16 * 4 + 2);
    };
    const QPoint chEdit = centre(8, 20, 25, 25), apply = centre(8, 46, 52, 20),
                 pencil = centre(90, 20, 25, 25), rectangle = centre(90, 44, 25, 25),
                 filler = centre(138, 44, 25, 25);

    clickAt(x, chEdit);
    clickAt(x, swatch(7));
    clickAt(x, pencil);
    clickAt(x, canvas + QPoint(5, 6)); // cell 0
    clickAt(x, swatch(11));
    clickAt(x, rectangle);
    dragAt(x, canvas + QPoint(35, 3), canvas + QPoint(45, 8)); // cell 1: outline (35, 3) to (44, 7)
    clickAt(x, swatch(9));
    clickAt(x, filler);
    clickAt(x, canvas + QPoint(40, 50)); // the empty cell 5

    // Save refuses while the mode is on, with its one message.
    const QPoint save = w.origin + QPoint(225 + 12, 48 + 12);
    clickAt(x, save);
    ASSERT_TRUE(findWindow(x, QStringLiteral("--name"), QStringLiteral("Apply changes"), QSize()).found);
    xdotool(x, {QStringLiteral("key"), QStringLiteral("Return")});
    EXPECT_EQ(kptest::fileBytes(file), kptest::withFixturePalette(kptest::brixFile(contents)));
    clickAt(x, apply);

    kptest::FileSpec expected = contents;
    kp::Tile pencilled = contents.tiles[0];
    pencilled[6 * 32 + 5] = 7;
    kp::Tile boxed = contents.tiles[1];
    for (int y = 3; y <= 7; ++y)
        for (int xx = 3; xx <= 12; ++xx)
            if (y == 3 || y == 7 || xx == 3 || xx == 12)
                boxed[std::size_t(y * 32 + xx)] = 11;
    kp::Tile filled;
    filled.fill(9);
    expected.tiles.insert(expected.tiles.end(), {pencilled, boxed, filled});
    expected.terrains[0].ground[0] = 6;
    expected.terrains[0].ground[1] = 7;
    expected.terrains[0].ground[5] = 8;
    EXPECT_EQ(savedBytes(x, save, file), kptest::withFixturePalette(kptest::brixFile(expected)));
}

} // namespace
