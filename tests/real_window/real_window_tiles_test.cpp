// The Tiles window in a real X server with keys and mouse alone: F3 opens it, a typed number chooses a
// tile, and filling, painting, clearing and deleting the tile's uses each end in a file whose bytes are
// checked; "Replace its uses with..." from a tile's menu is saved and taken back as one step.

#include "real_window_support.h"
#include "support/cell_points.h"

#include <QThread>

#include <gtest/gtest.h>

namespace {

using namespace kptest;

void typeKeys(const XSession& x, const QString& text) {
    xdotool(x, {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text});
}

void key(const XSession& x, const QString& name) {
    xdotool(x, {QStringLiteral("key"), name});
}

// A drag with the right button, through a point between.
void rightDragAt(const XSession& x, QPoint from, QPoint to) {
    const QPoint middle = (from + to) / 2;
    xdotool(x, {QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y()),
                QStringLiteral("mousedown"), QStringLiteral("3"), QStringLiteral("mousemove"),
                QString::number(middle.x()), QString::number(middle.y()), QStringLiteral("mousemove"),
                QString::number(to.x()), QString::number(to.y()), QStringLiteral("mouseup"),
                QStringLiteral("3")});
}

using kptest::cellCentre;

TEST_F(RealWindow, TilesWindowFillsPaintsClearsAndDeletesUses) {
    ASSERT_TRUE(open("tiles.kp"));
    const Window& w = editor.window;
    const QPoint canvas = editor.canvas;
    const QPoint save = w.origin + QPoint(225 + 12, 48 + 12);
    const QPoint deleteCells = w.origin + QPoint(225 + 128 + 196 + 12, 20 + 12);

    clickAt(x, w.origin + QPoint(225 + 96 + 12, 72 + 12)); // block mode
    key(x, QStringLiteral("F3"));
    const Window tiles = findWindow(x, QStringLiteral("--name"), QStringLiteral("^Tiles$"), QSize(520, 440));
    ASSERT_TRUE(tiles.found) << "F3 did not open the Tiles window";
    QThread::msleep(300); // let the window take the keyboard
    const auto at = [&tiles](int left, int top, int width, int height) {
        return tiles.origin + QPoint(left + width / 2, top + height / 2);
    };

    // Tile 5 typed into the focused number box fills the ground of cells (1, 0) to (2, 1).
    typeKeys(x, QStringLiteral("5"));
    key(x, QStringLiteral("Return"));
    dragAt(x, cellCentre(canvas, 1, 0), cellCentre(canvas, 2, 1));
    clickAt(x, at(8, 36, 130, 24)); // Fill selected cells
    for (std::size_t n : {1u, 2u, 5u, 6u})
        contents.terrains[0].ground[n] = 5;

    // Tile 4 in the top layer: painted along row 2, then the right button clears cells (1, 0) and (2, 0).
    clickAt(x, at(8, 8, 90, 24));
    key(x, QStringLiteral("ctrl+a"));
    typeKeys(x, QStringLiteral("4"));
    key(x, QStringLiteral("Return"));
    clickAt(x, at(180, 8, 60, 24));   // Top
    clickAt(x, at(304, 36, 110, 24)); // Paint with it
    dragAt(x, cellCentre(canvas, 0, 2), cellCentre(canvas, 3, 2));
    rightDragAt(x, cellCentre(canvas, 1, 0), cellCentre(canvas, 2, 0));
    for (std::size_t n : {8u, 9u, 10u, 11u})
        contents.terrains[0].top[n] = 4;
    contents.terrains[0].top[1] = contents.terrains[0].top[2] = kp::kNoTile;
    EXPECT_EQ(savedBytes(x, save, editor.file), kptest::withFixturePalette(kptest::brixFile(contents)));

    // The cells whose top is tile 4, selected and deleted.
    clickAt(x, at(304, 36, 110, 24)); // painting off
    clickAt(x, at(146, 36, 150, 24)); // Select cells using it
    clickAt(x, deleteCells);
    for (std::size_t n : {8u, 9u, 10u, 11u})
        contents.terrains[0].ground[n] = contents.terrains[0].top[n] = kp::kNoTile;
    EXPECT_EQ(savedBytes(x, save, editor.file), kptest::withFixturePalette(kptest::brixFile(contents)));

    // kptool agrees: tile 4 is used nowhere now, so reading drops it and tile 5, in four ground cells and
    // two top cells, becomes tile 4.
    const QString json =
        x.run(QStringLiteral(KPTOOL_PATH), {QStringLiteral("info"), QStringLiteral("--json"), editor.file});
    EXPECT_TRUE(json.contains(QStringLiteral("\"tiles\":5,")) &&
                json.contains(QStringLiteral(
                    "\"uses\":[[17,0],[14,0],[15,0],[4,0],[4,2]],\"unused\":[],\"same_as\":{}}")))
        << json.toStdString();
}

TEST_F(RealWindow, ReplaceItsUsesWithFromATilesMenuIsSavedAndOneUndoStep) {
    ASSERT_TRUE(open("replace.kp"));
    const Window& w = editor.window;
    const QPoint save = w.origin + QPoint(225 + 12, 48 + 12);
    const std::vector<std::uint8_t> original = kptest::withFixturePalette(kptest::brixFile(contents));

    key(x, QStringLiteral("F3"));
    const Window tiles = findWindow(x, QStringLiteral("--name"), QStringLiteral("^Tiles$"), QSize(520, 440));
    ASSERT_TRUE(tiles.found) << "F3 did not open the Tiles window";
    QThread::msleep(300);
    // The grid starts 8 pixels in and 68 down; each tile has a 36-pixel slot, six fit in one row.
    const auto slot = [&tiles](int tile) { return tiles.origin + QPoint(8 + 36 * tile + 18, 68 + 18); };

    // Tile 1's menu, its first item, then a click on tile 3: every use of tile 1 becomes tile 3, and
    // tile 1, used nowhere now, leaves the bank.
    xdotool(x, {QStringLiteral("mousemove"), QString::number(slot(1).x()), QString::number(slot(1).y()),
                QStringLiteral("click"), QStringLiteral("3")});
    QThread::msleep(300);
    key(x, QStringLiteral("Down"));
    key(x, QStringLiteral("Return"));
    clickAt(x, slot(3));
    kptest::FileSpec replaced = contents;
    replaced.tiles.erase(replaced.tiles.begin() + 1);
    for (kp::Terrain& t : replaced.terrains)
        for (std::size_t i = 0; i < t.cellCount(); ++i)
            for (kp::TileRef* ref : {&t.ground[i], &t.top[i]}) {
                if (*ref == 1)
                    *ref = 3;
                if (*ref != kp::kNoTile && *ref > 1)
                    --*ref;
            }
    EXPECT_EQ(savedBytes(x, save, editor.file), kptest::withFixturePalette(kptest::brixFile(replaced)));

    key(x, QStringLiteral("ctrl+z"));
    EXPECT_EQ(savedBytes(x, save, editor.file), original) << "one Ctrl+Z takes the whole replace back";
}

} // namespace
