#pragma once

// Driving the built editor in a real X server: finding its windows, clicking and dragging with
// xdotool, waiting for what it shows or writes.

#include "support/app_fixture.h"
#include "x_session.h"

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace kptest {

constexpr QPoint kCanvasOrigin(216 + 9, 96); // the editing area's left edge, then the tool rows
// The part of the canvas the scroll bars leave visible, above the 22-pixel status bar.
constexpr QSize kCanvasSize(864 - 225 - 17, 498 - 22 - 96 - 17);

struct Window {
    QPoint origin;
    bool found = false;
};

// The first visible window found by xdotool whose size is wanted (any size when wanted is invalid).
Window findWindow(const XSession& x, const QString& searchBy, const QString& pattern, QSize wanted);
Window findEditorWindow(const XSession& x);

// Counts the pixels of a terrain's cells that the screen, at origin, shows as expected.
int mismatches(const QImage& screen, QPoint origin, const FileSpec& contents, const kp::Terrain& t,
               QRgb background, QSize limit);
// Screenshots until the canvas shows the terrain (or ten seconds pass); returns the last one.
QImage waitForCanvas(const XSession& x, QPoint canvas, QSize canvasSize, const FileSpec& contents,
                     const kp::Terrain& t);

void xdotool(const XSession& x, const QStringList& arguments);
void clickAt(const XSession& x, QPoint at);
// Drags with the left button from one screen point to another, through a point between.
void dragAt(const XSession& x, QPoint from, QPoint to);
// Waits for a window with the given title, then types text into it (when any) and presses a key.
bool answer(const XSession& x, const QString& title, const QString& text, const QString& key);
// The tool button in the given column and row above the canvas.
QPoint buttonAt(const Window& w, int column, int row);

// The file's bytes once it exists (empty after ten seconds without it).
std::vector<std::uint8_t> waitForFile(const QString& path);
// Removes the file, presses Save, and returns the bytes the editor wrote back. Saving replaces the
// file in one rename, so once it exists it is whole.
std::vector<std::uint8_t> savedBytes(const XSession& x, QPoint saveButton, const QString& path);

// The editor started on the fixture file written with the given contents, its window found and its
// canvas showing the first terrain.
struct OpenedEditor {
    QString file;
    Window window;
    QPoint canvas;
    bool ready = false;
};
OpenedEditor openFixture(XSession& x, const QTemporaryDir& dir, const char* name, const FileSpec& contents);

// What every real-window test starts from: an X server of its own (the test stops at once without one),
// a temporary folder, the fixture's contents, and after open() the editor started on them.
class RealWindow : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(x.running()) << "Xvfb did not start"; }

    // Writes contents into the folder as name and starts the editor on that file; false, with the
    // failure said, when the editor did not show it. Use: ASSERT_TRUE(open("name.kp")).
    bool open(const char* name) {
        editor = openFixture(x, dir, name, contents);
        if (!editor.ready)
            ADD_FAILURE() << "the editor did not show " << name;
        return editor.ready;
    }

    XSession x;
    QTemporaryDir dir;
    FileSpec contents = fixtureSpec();
    OpenedEditor editor;
};
// The same under the names of the suites that group the clipboard's and the desktop's tests.
using RealWindowClipboard = RealWindow;
using RealWindowDesktop = RealWindow;

} // namespace kptest
