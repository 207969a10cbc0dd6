// Zoom in a real X server, with keys and the mouse alone: the zoomed picture, a pencil click at 4x, a
// block-mode drag at 2x, and the file saved afterwards.

#include "real_window_support.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace {

using namespace kptest;

// Pixels of the visible canvas that do not show terrain t at the zoom, each terrain pixel a
// zoom x zoom square from the canvas's corner.
int zoomedMismatches(const QImage& screen, QPoint canvas, const FileSpec& contents, const kp::Terrain& t,
                     int zoom, QString* where = nullptr) {
    int wrong = 0;
    for (int y = 0; y < kCanvasSize.height(); ++y)
        for (int x = 0; x < kCanvasSize.width(); ++x) {
            const QPoint p(x / zoom, y / zoom);
            const QRgb want = p.x() < 32 * t.width && p.y() < 32 * t.height
                                  ? expectedCellPixel(contents, t, p.x(), p.y(), qRgb(88, 0, 0))
                                  : qRgb(88, 0, 0);
            const bool differs = screen.pixel(canvas + QPoint(x, y)) != want;
            if (differs && where && wrong < 4)
                *where += QStringLiteral(" (%1, %2): %3 not %4")
                              .arg(x)
                              .arg(y)
                              .arg(screen.pixel(canvas + QPoint(x, y)), 0, 16)
                              .arg(want, 0, 16);
            wrong += differs;
        }
    return wrong;
}

// Screenshots until the canvas shows terrain t at the zoom, or ten seconds pass; the mismatches left.
int waitForZoomed(const XSession& x, QPoint canvas, const FileSpec& contents, const kp::Terrain& t,
                  int zoom) {
    QElapsedTimer clock;
    clock.start();
    int wrong = 0;
    QImage screen;
    do {
        screen = x.screenshot();
        wrong = screen.isNull() ? -1 : zoomedMismatches(screen, canvas, contents, t, zoom);
    } while (wrong != 0 && clock.elapsed() < 10000);
    if (wrong > 0) {
        QString where;
        zoomedMismatches(screen, canvas, contents, t, zoom, &where);
        ADD_FAILURE() << "first mismatches at " << zoom << "x:" << where.toStdString();
    }
    return wrong;
}

TEST_F(RealWindow, ZoomingWithKeysAndWheelThenEditingIsSaved) {
    ASSERT_TRUE(open("zoom.kp"));
    const QString& file = editor.file;
    const Window& w = editor.window;
    const QPoint canvas = editor.canvas;
    const auto key = [this](const char* keys) {
        xdotool(x, {QStringLiteral("key"), QString::fromLatin1(keys)});
    };

    // Ctrl+wheel up over the canvas: 2x; then Ctrl+= : 4x.
    const QPoint over = canvas + QPoint(10, 10);
    xdotool(x, {QStringLiteral("mousemove"), QString::number(over.x()), QString::number(over.y()),
                QStringLiteral("keydown"), QStringLiteral("ctrl"), QStringLiteral("click"),
                QStringLiteral("4"), QStringLiteral("keyup"), QStringLiteral("ctrl")});
    EXPECT_EQ(waitForZoomed(x, canvas, contents, contents.terrains[0], 2), 0) << "Ctrl+wheel shows 2x";
    // The keys zoom about the canvas's centre, which at 4x scrolls this terrain one step down; a plain
    // wheel step up scrolls back to the top.
    const auto wheelUp = [&] {
        xdotool(x, {QStringLiteral("mousemove"), QString::number(over.x()), QString::number(over.y()),
                    QStringLiteral("click"), QStringLiteral("4")});
    };
    key("ctrl+equal");
    wheelUp();
    EXPECT_EQ(waitForZoomed(x, canvas, contents, contents.terrains[0], 4), 0) << "Ctrl+= shows 4x";

    // A pencil click at 4x changes the pixel under the pointer: terrain pixel (5, 6).
    const QPoint frame = w.origin + QPoint(225 + 128, 0);
    clickAt(x, frame + QPoint(8 + 12, 20 + 12));                           // ChEdit
    clickAt(x, frame + QPoint(170 + 7 % 16 * 4 + 2, 20 + 7 / 16 * 4 + 2)); // colour 7
    clickAt(x, frame + QPoint(90 + 12, 20 + 12));                          // pencil
    clickAt(x, canvas + QPoint(4 * 5 + 2, 4 * 6 + 1));
    clickAt(x, frame + QPoint(8 + 26, 46 + 10)); // Apply

    FileSpec expected = contents;
    kp::Tile pencilled = contents.tiles[0];
    pencilled[6 * 32 + 5] = 7;
    expected.tiles.push_back(pencilled);
    expected.terrains[0].ground[0] = 6;
    EXPECT_EQ(waitForZoomed(x, canvas, expected, expected.terrains[0], 4), 0) << "the pencilled pixel at 4x";

    // Ctrl+0 shows exactly the 1x picture again; Ctrl+= brings 2x for a block-mode drag.
    key("ctrl+0");
    EXPECT_EQ(waitForZoomed(x, canvas, expected, expected.terrains[0], 1), 0) << "Ctrl+0 shows 1x";
    key("ctrl+equal");
    wheelUp();
    EXPECT_EQ(waitForZoomed(x, canvas, expected, expected.terrains[0], 2), 0);
    clickAt(x, w.origin + QPoint(225 + 96 + 12, 72 + 12)); // block mode
    dragAt(x, canvas + 2 * QPoint(32 + 10, 10), canvas + 2 * QPoint(64 + 20, 32 + 20));
    clickAt(x, w.origin + QPoint(225 + 128 + 196 + 12, 20 + 12)); // delete the cells
    for (std::size_t n : {1u, 2u, 5u, 6u})
        expected.terrains[0].ground[n] = expected.terrains[0].top[n] = kp::kNoTile;
    EXPECT_EQ(savedBytes(x, w.origin + QPoint(225 + 12, 48 + 12), file),
              withFixturePalette(brixFile(expected)));
}

} // namespace
