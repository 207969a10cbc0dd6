// Copy and paste of cells in a real X server, with keys and the mouse alone: within a file, from one
// running editor into another, and with another program (xclip) on either side of the clipboard; and
// pixels copied in one editor and pasted into another.

#include "document/kp_reader.h"
#include "real_window_support.h"
#include "support/cell_points.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

namespace {

using namespace kptest;

void key(const XSession& x, const char* keys) {
    xdotool(x, {QStringLiteral("key"), QString::fromLatin1(keys)});
}

void moveTo(const XSession& x, QPoint at) {
    xdotool(x, {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
}

using kptest::cellCentre;

QPoint blockModeButton(const Window& w) {
    return w.origin + QPoint(225 + 96 + 12, 72 + 12);
}

QPoint saveButton(const Window& w) {
    return w.origin + QPoint(225 + 12, 48 + 12);
}

// What another program reads from the clipboard as the given type (empty while nothing is offered).
QByteArray clipboardAs(const XSession& x, const QString& type) {
    QElapsedTimer clock;
    clock.start();
    QByteArray bytes;
    while (bytes.isEmpty() && clock.elapsed() < 10000) {
        bytes =
            x.run(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("xclip -selection clipboard -t "
                                                                              "%1 -o | base64 -w0")
                                                                   .arg(type)})
                .toLatin1();
        bytes = QByteArray::fromBase64(bytes);
    }
    return bytes;
}

// Cells (0, 0) and (1, 0) of the first terrain copied, then the copy placed with its first cell on
// (column, row) of terrain t: the contents as they should be saved.
FileSpec pastedFirstRow(FileSpec into, const FileSpec& from, std::size_t t, int column, int row) {
    kp::Terrain& target = into.terrains[t];
    const kp::Terrain& source = from.terrains[0];
    for (int c = 0; c < 2; ++c) {
        const std::size_t to = target.cellIndex(column + c, row);
        target.ground[to] = source.ground[std::size_t(c)];
        target.top[to] = source.top[std::size_t(c)];
        target.attributes[to] = source.attributes[std::size_t(c)];
    }
    return into;
}

// Copy two cells, read the PNG another program gets, paste them lower down and save.
TEST_F(RealWindowClipboard, CopiedCellsArePastedWithinTheFileAndOtherProgramsReadThemAsAPng) {
    ASSERT_TRUE(open("within.kp"));

    clickAt(x, blockModeButton(editor.window));
    dragAt(x, cellCentre(editor.canvas, 0, 0), cellCentre(editor.canvas, 1, 0));
    key(x, "ctrl+c");

    const QImage png = QImage::fromData(clipboardAs(x, QStringLiteral("image/png")), "PNG");
    ASSERT_EQ(png.size(), QSize(64, 32)) << "no PNG of the copied cells on the clipboard";
    int wrong = 0;
    for (int py = 0; py < 32; ++py)
        for (int px = 0; px < 64; ++px)
            wrong += png.pixel(px, py) !=
                     expectedCellPixel(contents, contents.terrains[0], px, py, qRgb(88, 0, 0));
    EXPECT_EQ(wrong, 0);
    const QString targets = x.run(QStringLiteral("xclip"),
                                  {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                   QStringLiteral("-t"), QStringLiteral("TARGETS"), QStringLiteral("-o")});
    EXPECT_TRUE(targets.contains(QStringLiteral("application/x-kpstudio-cells"))) << targets.toStdString();

    key(x, "ctrl+v");
    moveTo(x, cellCentre(editor.canvas, 2, 2));
    QThread::msleep(200);
    clickAt(x, cellCentre(editor.canvas, 2, 2));
    const FileSpec expected = pastedFirstRow(contents, contents, 0, 2, 2);
    EXPECT_EQ(savedBytes(x, saveButton(editor.window), editor.file), withFixturePalette(brixFile(expected)));
}

// Copy in one running editor, paste in a second one started on another file, save the second.
TEST_F(RealWindowClipboard, CellsCopiedInOneEditorArePastedInAnother) {
    const FileSpec& first = contents;
    ASSERT_TRUE(open("first.kp"));
    clickAt(x, blockModeButton(editor.window));
    dragAt(x, cellCentre(editor.canvas, 0, 0), cellCentre(editor.canvas, 1, 0));
    key(x, "ctrl+c");
    ASSERT_FALSE(clipboardAs(x, QStringLiteral("application/x-kpstudio-cells")).isEmpty());

    // The second file lists the terrains the other way round; its window opens over the first one's.
    FileSpec second = fixtureSpec();
    std::swap(second.terrains[0], second.terrains[1]);
    const OpenedEditor other = openFixture(x, dir, "second.kp", second);
    ASSERT_TRUE(other.ready) << "the second editor did not show its file";
    moveTo(x, cellCentre(other.canvas, 1, 1));
    key(x, "ctrl+v");
    moveTo(x, cellCentre(other.canvas, 1, 1) + QPoint(3, 3));
    QThread::msleep(200);
    clickAt(x, cellCentre(other.canvas, 1, 1));
    const FileSpec expected = pastedFirstRow(second, first, 0, 1, 1);
    EXPECT_EQ(savedBytes(x, saveButton(other.window), other.file), withFixturePalette(brixFile(expected)));
}

// A PNG another program put on the clipboard, pasted as a new terrain: one cell of palette entry 7's
// colour and one see-through cell, which gets no tile.
TEST_F(RealWindowClipboard, APictureFromAnotherProgramIsPastedAsANewTerrain) {
    ASSERT_TRUE(open("picture.kp"));

    QImage picture(64, 32, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    for (int py = 0; py < 32; ++py)
        for (int px = 0; px < 32; ++px)
            picture.setPixel(px, py, fixtureColour(7));
    const QString png = dir.filePath(QStringLiteral("picture.png"));
    ASSERT_TRUE(picture.save(png, "PNG"));
    // xclip stays behind as the clipboard's owner; it goes with the X server.
    x.run(QStringLiteral("sh"),
          {QStringLiteral("-c"),
           QStringLiteral("xclip -selection clipboard -t image/png -i '%1' >/dev/null 2>&1").arg(png)});
    ASSERT_FALSE(clipboardAs(x, QStringLiteral("image/png")).isEmpty());

    moveTo(x, cellCentre(editor.canvas, 1, 1));
    key(x, "ctrl+shift+v");
    FileSpec expected = contents;
    kp::Tile seven;
    seven.fill(7);
    expected.tiles.push_back(seven);
    kp::Terrain pasted = kp::Terrain::blank(2, 1);
    pasted.ground[0] = kp::TileRef(expected.tiles.size() - 1);
    expected.terrains.push_back(pasted);
    EXPECT_EQ(savedBytes(x, saveButton(editor.window), editor.file), withFixturePalette(brixFile(expected)));
}

// Pixels copied while editing the first editor's ground, pasted while editing the second's and applied:
// every pixel keeps its palette index, so the cell gets a tile with the copied tile's bytes.
TEST_F(RealWindowClipboard, PixelsCopiedInOneEditorKeepTheirIndicesInAnother) {
    // Places inside the "Edit terran" frame, which stands 128 pixels into the editing area.
    const auto inFrame = [](const Window& w, int left, int top, int width, int height) {
        return w.origin + QPoint(225 + 128 + left + width / 2, top + height / 2);
    };
    const FileSpec& first = contents;
    ASSERT_TRUE(open("pixels-from.kp"));
    clickAt(x, inFrame(editor.window, 8, 20, 25, 25));        // ChEdit
    clickAt(x, inFrame(editor.window, 138, 68, 25, 20));      // OpSelPix
    dragAt(x, editor.canvas, editor.canvas + QPoint(31, 31)); // the pixels of cell (0, 0)
    key(x, "ctrl+c");
    ASSERT_EQ(clipboardAs(x, QStringLiteral("application/x-kpstudio-pixels")).size(), 8 + 1024 + 32 * 32);

    FileSpec second = fixtureSpec();
    std::swap(second.terrains[0], second.terrains[1]);
    const OpenedEditor other = openFixture(x, dir, "pixels-to.kp", second);
    ASSERT_TRUE(other.ready) << "the second editor did not show its file";
    clickAt(x, inFrame(other.window, 8, 20, 25, 25)); // ChEdit
    moveTo(x, other.canvas + QPoint(32, 32));
    key(x, "ctrl+v");
    QThread::msleep(200);
    clickAt(x, other.canvas + QPoint(40, 40));        // on the floating pixels: they are put down
    clickAt(x, inFrame(other.window, 8, 46, 52, 20)); // Apply
    const std::vector<std::uint8_t> saved = savedBytes(x, saveButton(other.window), other.file);
    kp::KpDocument doc;
    ASSERT_TRUE(kp::readKp(saved, doc).ok());
    ASSERT_EQ(doc.terrains.size(), second.terrains.size());
    const kp::Terrain& t = doc.terrains[0];
    const kp::Terrain& was = second.terrains[0];
    for (int row = 0; row < t.height; ++row)
        for (int column = 0; column < t.width; ++column) {
            const std::size_t cell = t.cellIndex(column, row);
            const kp::TileRef from = column == 1 && row == 1 ? first.terrains[0].ground[0] : was.ground[cell];
            ASSERT_GE(t.ground[cell], 0) << column << "," << row;
            EXPECT_EQ(doc.tiles[std::size_t(t.ground[cell])], first.tiles[std::size_t(from)])
                << column << "," << row;
        }
}

} // namespace
