// The editor in a real X server as on any desktop: the title names the open file and marks unsaved
// changes, painting with a tile ends with the Tiles window, and the next run starts where this one was
// left (two runs over the same settings folder).

#include "real_window_support.h"
#include "support/cell_points.h"

#include <QElapsedTimer>
#include <QSettings>
#include <QThread>

#include <functional>

#include <gtest/gtest.h>

namespace {

using namespace kptest;

void pressKeys(const XSession& x, const QString& name) {
    xdotool(x, {QStringLiteral("key"), name});
}

// The ids of the visible windows whose title matches the pattern (a regular expression).
QStringList visibleWindowsNamed(const XSession& x, const QString& pattern) {
    return x
        .run(QStringLiteral("xdotool"),
             {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), pattern})
        .split('\n', Qt::SkipEmptyParts);
}

bool waitUntil(const std::function<bool()>& condition) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 10000) {
        if (condition())
            return true;
        QThread::msleep(100);
    }
    return false;
}

bool titleMatches(const XSession& x, const QString& pattern) {
    return waitUntil([&] { return !visibleWindowsNamed(x, pattern).isEmpty(); });
}

TEST_F(RealWindowDesktop, TheTitleNamesTheFileAndMarksUnsavedChanges) {
    ASSERT_TRUE(open("titled.kp"));

    EXPECT_TRUE(titleMatches(x, QStringLiteral("^titled\\.kp - KP Studio$")));
    clickAt(x, buttonAt(editor.window, 1, 1)); // Copy: a change
    EXPECT_TRUE(titleMatches(x, QStringLiteral("^titled\\.kp\\* - KP Studio$")));
    pressKeys(x, QStringLiteral("ctrl+s"));
    EXPECT_TRUE(titleMatches(x, QStringLiteral("^titled\\.kp - KP Studio$")));
    clickAt(x, buttonAt(editor.window, 0, 0)); // New
    EXPECT_TRUE(titleMatches(x, QStringLiteral("^Untitled - KP Studio$")));
}

TEST_F(RealWindowDesktop, ClosingTheTilesWindowEndsPaintingSoADragSelectsAgain) {
    ASSERT_TRUE(open("unseen.kp"));
    const Window& w = editor.window;
    const QPoint save = buttonAt(w, 0, 2);
    const std::vector<std::uint8_t> before = savedBytes(x, save, editor.file);
    ASSERT_FALSE(before.empty());

    clickAt(x, buttonAt(w, 4, 3)); // block mode
    pressKeys(x, QStringLiteral("F3"));
    const Window tiles = findWindow(x, QStringLiteral("--name"), QStringLiteral("^Tiles$"), QSize(520, 440));
    ASSERT_TRUE(tiles.found) << "F3 did not open the Tiles window";
    QThread::msleep(300);
    clickAt(x, tiles.origin + QPoint(304 + 55, 36 + 12)); // Paint with it
    QThread::msleep(200);
    pressKeys(x, QStringLiteral("F3")); // the window goes, and painting with it
    ASSERT_TRUE(waitUntil([&] { return visibleWindowsNamed(x, QStringLiteral("^Tiles$")).isEmpty(); }));

    dragAt(x, cellCentre(editor.canvas, 0, 0), cellCentre(editor.canvas, 3, 2));
    QThread::msleep(200);
    EXPECT_EQ(savedBytes(x, save, editor.file), before) << "the drag painted cells";
    EXPECT_TRUE(titleMatches(x, QStringLiteral("^unseen\\.kp - KP Studio$")));
}

TEST_F(RealWindowDesktop, TheNextRunStartsWhereAndAsTheLastOneWasLeft) {
    const QString file =
        QString::fromStdString(writeFixture(dir, "kept.kp", withFixturePalette(brixFile(contents))));

    // The first run starts as always; the user moves and sizes the window and zooms in.
    const pid_t first = x.launch(QStringLiteral(KPSTUDIO_PATH), {file});
    ASSERT_GT(first, 0);
    ASSERT_TRUE(findEditorWindow(x).found) << "the first start is not the usual size";
    const QStringList ids =
        x.run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                          QStringLiteral("--class"), QStringLiteral("kpstudio")})
            .split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(ids.size(), 1);
    xdotool(x, {QStringLiteral("windowsize"), ids[0], QStringLiteral("760"), QStringLiteral("520")});
    xdotool(x, {QStringLiteral("windowmove"), ids[0], QStringLiteral("150"), QStringLiteral("110")});
    ASSERT_TRUE(findWindow(x, QStringLiteral("--class"), QStringLiteral("kpstudio"), QSize(760, 520)).found);
    pressKeys(x, QStringLiteral("ctrl+equal"));
    const QString settingsFile = x.configHome() + QStringLiteral("/kpstudio/kpstudio.ini");
    ASSERT_TRUE(waitUntil([&] {
        QSettings settings(settingsFile, QSettings::IniFormat);
        return settings.value(QStringLiteral("window/frame")).toRect() == QRect(150, 110, 760, 520) &&
               settings.value(QStringLiteral("view/zoom")).toInt() == 2;
    })) << "the window's place and zoom were not kept";
    x.killNow(first);

    // The next run, over the same settings, comes back there, at that size and zoom.
    ASSERT_GT(x.launch(QStringLiteral(KPSTUDIO_PATH), {file}), 0);
    const Window again =
        findWindow(x, QStringLiteral("--class"), QStringLiteral("kpstudio"), QSize(760, 520));
    ASSERT_TRUE(again.found) << "the next run did not take the size it was left at";
    EXPECT_EQ(again.origin, QPoint(150, 110));
    const QPoint canvas = again.origin + kCanvasOrigin;
    const kp::Terrain& t = contents.terrains[0];
    const bool zoomed = waitUntil([&] {
        const QImage screen = x.screenshot();
        for (int y = 1; y < 3 * 32; y += 7)
            for (int px = 1; px < 4 * 32; px += 9)
                if (screen.pixel(canvas + QPoint(2 * px, 2 * y)) !=
                    kptest::expectedCellPixel(contents, t, px, y, qRgb(88, 0, 0)))
                    return false;
        return true;
    });
    EXPECT_TRUE(zoomed) << "the canvas is not at 200%";
}

} // namespace
