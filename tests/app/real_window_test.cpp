// The built editor in a real X server: what it shows on screen, and how it answers the mouse.

#include "app_fixture.h"
#include "import_export/picture_files.h"
#include "x_session.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <sys/wait.h>

#include <gtest/gtest.h>

namespace {

using kptest::XSession;

constexpr QPoint kCanvasOrigin(216 + 9, 96); // the editing area's left edge, then the tool rows
constexpr QRgb kHighlight = 0xFF0000FF;

struct Window {
    QPoint origin;
    bool found = false;
};

// The first visible window found by xdotool whose size is wanted (any size when wanted is invalid).
Window findWindow(const XSession& x, const QString& searchBy, const QString& pattern, QSize wanted) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 20000) {
        const QString ids =
            x.run(QStringLiteral("xdotool"),
                  {QStringLiteral("search"), QStringLiteral("--onlyvisible"), searchBy, pattern});
        const QStringList lines = ids.split('\n', Qt::SkipEmptyParts);
        for (const QString& id : lines) {
            const QString geometry = x.run(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"),
                                                                       QStringLiteral("--shell"), id});
            QPoint origin;
            QSize size;
            for (const QString& line : geometry.split('\n')) {
                const QStringList kv = line.split('=');
                if (kv.size() != 2)
                    continue;
                if (kv[0] == "X")
                    origin.setX(kv[1].toInt());
                else if (kv[0] == "Y")
                    origin.setY(kv[1].toInt());
                else if (kv[0] == "WIDTH")
                    size.setWidth(kv[1].toInt());
                else if (kv[0] == "HEIGHT")
                    size.setHeight(kv[1].toInt());
            }
            if (!wanted.isValid() || size == wanted)
                return {origin, true};
        }
        QThread::msleep(200);
    }
    return {};
}

Window findEditorWindow(const XSession& x) {
    return findWindow(x, QStringLiteral("--class"), QStringLiteral("kpstudio"), QSize(864, 498));
}

// Counts the pixels of a terrain's cells that the screen, at origin, shows as expected.
int mismatches(const QImage& screen, QPoint origin, const kptest::FileSpec& contents, const kp::Terrain& t,
               QRgb background, QSize limit) {
    int wrong = 0;
    for (int y = 0; y < 32 * t.height && y < limit.height(); ++y)
        for (int x = 0; x < 32 * t.width && x < limit.width(); ++x)
            wrong += screen.pixel(origin + QPoint(x, y)) !=
                     kptest::expectedCellPixel(contents, t, x, y, background);
    return wrong;
}

// Screenshots until the canvas shows the terrain (or ten seconds pass); returns the last one.
QImage waitForCanvas(const XSession& x, QPoint canvas, QSize canvasSize, const kptest::FileSpec& contents,
                     const kp::Terrain& t) {
    QElapsedTimer clock;
    clock.start();
    QImage screen;
    do {
        screen = x.screenshot();
    } while (!screen.isNull() && mismatches(screen, canvas, contents, t, qRgb(88, 0, 0), canvasSize) > 0 &&
             clock.elapsed() < 10000);
    return screen;
}

TEST(RealWindow, ShowsTheTerrainAndFollowsAClickInTheList) {
    XSession x;
    ASSERT_TRUE(x.running()) << "Xvfb did not start";
    QTemporaryDir dir;
    const kptest::FileSpec contents = kptest::fixtureSpec();
    const std::string path =
        kptest::writeFixture(dir, "real.kp", kptest::withFixturePalette(kptest::brixFile(contents)));
    ASSERT_GT(x.launch(QStringLiteral(KPSTUDIO_PATH), {QString::fromStdString(path)}), 0);

    const Window w = findEditorWindow(x);
    ASSERT_TRUE(w.found) << "the editor's window did not appear";
    const QPoint canvas = w.origin + kCanvasOrigin;
    const QSize canvasSize(864 - 225 - 17, 498 - 96 - 17);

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

void clickAt(const XSession& x, QPoint at) {
    x.run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(at.x()),
                                      QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")});
}

// Removes the file, presses Save, and returns the bytes the editor wrote back (empty after ten seconds
// without a file). Saving replaces the file in one rename, so once it exists it is whole.
std::vector<std::uint8_t> savedBytes(const XSession& x, QPoint saveButton, const QString& path) {
    QFile::remove(path);
    clickAt(x, saveButton);
    QElapsedTimer clock;
    clock.start();
    while (!QFile::exists(path) && clock.elapsed() < 10000)
        QThread::msleep(50);
    return kptest::fileBytes(path);
}

TEST(RealWindow, SaveWritesWhatTheListButtonsDid) {
    XSession x;
    ASSERT_TRUE(x.running()) << "Xvfb did not start";
    QTemporaryDir dir;
    kptest::FileSpec contents = kptest::fixtureSpec();
    const auto bytesOf = [&contents](std::vector<kp::Terrain> terrains) {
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
    const QSize canvasSize(864 - 225 - 17, 498 - 96 - 17);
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

TEST(RealWindow, ABadFileIsReportedAndTheEditorStaysUp) {
    XSession x;
    ASSERT_TRUE(x.running()) << "Xvfb did not start";
    QTemporaryDir dir;
    const std::string path = kptest::writeFixture(dir, "bad.kp", {'n', 'o', 't', ' ', 'K', 'P'});
    const pid_t editor = x.launch(QStringLiteral(KPSTUDIO_PATH), {QString::fromStdString(path)});
    ASSERT_GT(editor, 0);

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
    EXPECT_EQ(::waitpid(editor, nullptr, WNOHANG), 0) << "the editor ended";
    EXPECT_TRUE(findEditorWindow(x).found);
}

} // namespace

namespace {

// Waits for a window with the given title, then types text into it (when any) and presses a key.
bool answer(const XSession& x, const QString& title, const QString& text, const QString& key) {
    if (!findWindow(x, QStringLiteral("--name"), title, QSize()).found)
        return false;
    QThread::msleep(300); // let the dialog take the keyboard
    if (!text.isEmpty())
        x.run(QStringLiteral("xdotool"),
              {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("10"), text});
    x.run(QStringLiteral("xdotool"), {QStringLiteral("key"), key});
    QThread::msleep(300);
    return true;
}

// What kptool writes for the arguments, for comparison with what the editor saved.
std::vector<std::uint8_t> kptoolBytes(const QTemporaryDir& dir, const QStringList& args) {
    const QString out = dir.filePath(QStringLiteral("kptool.kp"));
    QProcess tool;
    tool.start(QStringLiteral(KPTOOL_PATH), QStringList(args) << QStringLiteral("-o") << out);
    tool.waitForFinished(60000);
    return kptest::fileBytes(out);
}

QPoint buttonAt(const Window& w, int column, int row) {
    return w.origin + QPoint(225 + 24 * column + 12, 24 * row + 12);
}

std::vector<std::uint8_t> waitForFile(const QString& path) {
    QElapsedTimer clock;
    clock.start();
    while (!QFile::exists(path) && clock.elapsed() < 10000)
        QThread::msleep(50);
    return kptest::fileBytes(path);
}

} // namespace

TEST(RealWindow, ImportsAPictureIntoANewFileThroughTheDialogs) {
    XSession x;
    ASSERT_TRUE(x.running()) << "Xvfb did not start";
    QTemporaryDir dir;
    // An 8-bit picture of 50 x 40 pixels in 16 colours.
    std::vector<QRgb> colours;
    for (int i = 0; i < 16; ++i)
        colours.push_back(qRgb(i * 16, 200 - i * 8, i * 4));
    const QString picturePath = kptest::writeFile(
        dir, QStringLiteral("picture.bmp"),
        kptest::bmpFile({50, 40, false, 8, colours, 0, [](int x, int y) { return (x / 5 + y / 4) % 16; }}));
    ASSERT_GT(x.launch(QStringLiteral(KPSTUDIO_PATH), {}), 0);
    const Window w = findEditorWindow(x);
    ASSERT_TRUE(w.found) << "the editor's window did not appear";

    clickAt(x, buttonAt(w, 1, 3)); // cmdAddItem
    ASSERT_TRUE(answer(x, QStringLiteral("Add a bitmap file."), picturePath, QStringLiteral("Return")));
    // Not the picture's own palette (Escape is No), but the official one: the palette dialog, OK.
    ASSERT_TRUE(answer(x, QStringLiteral("Palette"), QString(), QStringLiteral("Escape")));
    ASSERT_TRUE(answer(x, QStringLiteral("Palette"), QString(), QStringLiteral("Return")));
    ASSERT_TRUE(answer(x, QStringLiteral("Select palette"), QString(), QStringLiteral("Return")));

    const QString saved = dir.filePath(QStringLiteral("imported.kp"));
    clickAt(x, buttonAt(w, 0, 2)); // cmdSave: a new file asks where
    ASSERT_TRUE(answer(x, QStringLiteral("Save KP file"), saved, QStringLiteral("Return")));
    const std::vector<std::uint8_t> bytes = waitForFile(saved);
    ASSERT_FALSE(bytes.empty()) << "nothing was saved";
    EXPECT_EQ(bytes, kptoolBytes(dir, {QStringLiteral("import"), QStringLiteral("--palette"),
                                       QStringLiteral("highland"), picturePath}));
}

TEST(RealWindow, MergesAFileThroughTheDialog) {
    XSession x;
    ASSERT_TRUE(x.running()) << "Xvfb did not start";
    QTemporaryDir dir;
    const auto base = kptest::withFixturePalette(kptest::brixFile(kptest::fixtureSpec()));
    const QString opened = QString::fromStdString(kptest::writeFixture(dir, "opened.kp", base));
    const QString copy = QString::fromStdString(kptest::writeFixture(dir, "base.kp", base));
    kptest::FileSpec other = kptest::fixtureSpec(1);
    other.height = 32;
    const QString otherPath =
        QString::fromStdString(kptest::writeFixture(dir, "other.kp", kptest::brixFile(other)));
    ASSERT_GT(x.launch(QStringLiteral(KPSTUDIO_PATH), {opened}), 0);
    const Window w = findEditorWindow(x);
    ASSERT_TRUE(w.found) << "the editor's window did not appear";

    clickAt(x, buttonAt(w, 1, 2)); // cmdAppend
    ASSERT_TRUE(
        answer(x, QStringLiteral("Combile KP files to this KP"), otherPath, QStringLiteral("Return")));
    ASSERT_TRUE(answer(x, QStringLiteral("Checking palettes"), QString(), QStringLiteral("Return")));

    const std::vector<std::uint8_t> bytes = savedBytes(x, buttonAt(w, 0, 2), opened);
    ASSERT_FALSE(bytes.empty()) << "nothing was saved";
    EXPECT_EQ(bytes, kptoolBytes(dir, {QStringLiteral("merge"), copy, otherPath}));
}
