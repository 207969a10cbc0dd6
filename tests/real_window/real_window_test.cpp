// The built editor in a real X server: what it shows on screen, and how it answers the mouse.

#include "real_window_support.h"

#include <QFile>
#include <QThread>

#include <sys/wait.h>

#include <gtest/gtest.h>

namespace {

using namespace kptest;

constexpr QRgb kHighlight = 0xFF0000FF;

TEST_F(RealWindow, ShowsTheTerrainAndFollowsAClickInTheList) {
    const std::string path =
        kptest::writeFixture(dir, "real.kp", kptest::withFixturePalette(kptest::brixFile(contents)));
    ASSERT_GT(x.launch(QStringLiteral(KPSTUDIO_PATH), {QString::fromStdString(path)}), 0);

    const Window w = findEditorWindow(x);
    ASSERT_TRUE(w.found) << "the editor's window did not appear";
    const QPoint canvas = w.origin + kCanvasOrigin;
    const QSize canvasSize = kCanvasSize;

    // Wait for the first frame, then compare every pixel of terrain 0 on the canvas.
    QImage screen = waitForCanvas(x, canvas, canvasSize, contents, contents.terrains[0]);
    ASSERT_FALSE(screen.isNull()) << "no screenshot";
    EXPECT_EQ(mismatches(screen, canvas, contents, contents.terrains[0], qRgb(88, 0, 0), canvasSize), 0);
    EXPECT_EQ(screen.pixel(canvas + QPoint(32 * 4 + 5, 5)), qRgb(88, 0, 0)) << "right of the terrain";

    // The list's first thumbnail at full size, over the highlight of the current terrain.
    EXPECT_EQ(mismatches(screen, w.origin, contents, contents.terrains[0], kHighlight, {199, 128}), 0);

    // Click the second item: the canvas shows terrain 1.
    const QPoint item = w.origin + QPoint(60, 152 + 40);
    x.run(QStringLiteral("xdotool"),
          {QStringLiteral("mousemove"), QString::number(item.x()), QString::number(item.y()),
           QStringLiteral("click"), QStringLiteral("1")});
    screen = waitForCanvas(x, canvas, canvasSize, contents, contents.terrains[1]);
    EXPECT_EQ(mismatches(screen, canvas, contents, contents.terrains[1], qRgb(88, 0, 0), canvasSize), 0);
    EXPECT_EQ(screen.pixel(canvas + QPoint(32 * 3 + 5, 5)), qRgb(88, 0, 0));
    EXPECT_EQ(
        mismatches(screen, w.origin + QPoint(0, 152), contents, contents.terrains[1], kHighlight, {199, 128}),
        0);

    // The list has the keys: Down moves on to terrain 2.
    x.run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Down")});
    screen = waitForCanvas(x, canvas, canvasSize, contents, contents.terrains[2]);
    EXPECT_EQ(mismatches(screen, canvas, contents, contents.terrains[2], qRgb(88, 0, 0), canvasSize), 0);
}

TEST_F(RealWindow, SaveWritesWhatTheListButtonsDid) {
    const auto bytesOf = [this](std::vector<kp::Terrain> terrains) {
        kptest::FileSpec s = contents;
        s.terrains = std::move(terrains);
        return kptest::withFixturePalette(kptest::brixFile(s));
    };
    const std::string path = kptest::writeFixture(dir, "saved.kp", bytesOf(contents.terrains));
    const QString file = QString::fromStdString(path);
    ASSERT_GT(x.launch(QStringLiteral(KPSTUDIO_PATH), {file}), 0);
    const Window w = findEditorWindow(x);
    ASSERT_TRUE(w.found) << "the editor's window did not appear";
    const QPoint canvas = w.origin + kCanvasOrigin;
    const QSize canvasSize = kCanvasSize;
    ASSERT_FALSE(waitForCanvas(x, canvas, canvasSize, contents, contents.terrains[0]).isNull());

    // The buttons sit in a grid of 24-pixel steps above the canvas; list items are 152 pixels apart.
    const auto button = [&](int column, int row) {
        return w.origin + QPoint(225 + 24 * column + 12, 24 * row + 12);
    };
    const QPoint save = button(0, 2), fresh = button(0, 0), del = button(1, 0), copy = button(1, 1),
                 top = button(2, 0), down = button(2, 2);
    const auto item = [&](int k) { return w.origin + QPoint(60, 152 * k + 40); };
    const kp::Terrain a = contents.terrains[0], b = contents.terrains[1], c = contents.terrains[2];

    EXPECT_EQ(savedBytes(x, save, file), bytesOf({a, b, c})) << "the file as opened";

    clickAt(x, down); // terrain 0 goes down one place
    EXPECT_EQ(savedBytes(x, save, file), bytesOf({b, a, c}));

    clickAt(x, item(2));
    clickAt(x, top);
    EXPECT_EQ(savedBytes(x, save, file), bytesOf({c, b, a}));

    // Delete the last terrain, answering Yes in its box: then no terrain is current and Copy only beeps.
    clickAt(x, del);
    ASSERT_TRUE(findWindow(x, QStringLiteral("--name"), QStringLiteral("Delete tile"), QSize()).found);
    x.run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
    EXPECT_EQ(savedBytes(x, save, file), bytesOf({c, b}));
    clickAt(x, copy);
    EXPECT_EQ(savedBytes(x, save, file), bytesOf({c, b}));

    clickAt(x, item(0));
    clickAt(x, copy);
    EXPECT_EQ(savedBytes(x, save, file), bytesOf({c, c, b}));

    // A new document has no file: Save asks where.
    clickAt(x, fresh);
    clickAt(x, save);
    EXPECT_TRUE(findWindow(x, QStringLiteral("--name"), QStringLiteral("Save KP file"), QSize()).found);
}

TEST_F(RealWindow, ABadFileIsReportedAndTheEditorStaysUp) {
    const std::string path = kptest::writeFixture(dir, "bad.kp", {'n', 'o', 't', ' ', 'K', 'P'});
    const pid_t child = x.launch(QStringLiteral(KPSTUDIO_PATH), {QString::fromStdString(path)});
    ASSERT_GT(child, 0);

    const Window box = findWindow(x, QStringLiteral("--name"), QStringLiteral("打开KP"), QSize());
    ASSERT_TRUE(box.found) << "no \"打开KP\" message box";
    ASSERT_TRUE(findEditorWindow(x).found);

    x.run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
    const QStringList boxSearch = {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                   QStringLiteral("--name"), QStringLiteral("打开KP")};
    QElapsedTimer clock;
    clock.start();
    while (!x.run(QStringLiteral("xdotool"), boxSearch).trimmed().isEmpty() && clock.elapsed() < 5000)
        QThread::msleep(100);
    EXPECT_TRUE(x.run(QStringLiteral("xdotool"), boxSearch).trimmed().isEmpty()) << "the box did not close";
    EXPECT_EQ(::waitpid(child, nullptr, WNOHANG), 0) << "the editor ended";
    EXPECT_TRUE(findEditorWindow(x).found);
}

} // namespace
