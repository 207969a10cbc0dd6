// The built editor in a real X server: what it shows on screen, and how it answers the mouse.

#include "app_fixture.h"
#include "bmp_export.h"
#include "import_export/picture_files.h"
#include "kp_reader.h"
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

// The editor started on the fixture file written with the given contents, its window found and its canvas
// showing the first terrain.
struct OpenedEditor {
    QString file;
    Window window;
    QPoint canvas;
    bool ready = false;
};

OpenedEditor openFixture(XSession& x, const QTemporaryDir& dir, const char* name,
                         const kptest::FileSpec& contents) {
    OpenedEditor e;
    e.file = QString::fromStdString(
        kptest::writeFixture(dir, name, kptest::withFixturePalette(kptest::brixFile(contents))));
    if (x.launch(QStringLiteral(KPSTUDIO_PATH), {e.file}) <= 0)
        return e;
    e.window = findEditorWindow(x);
    if (!e.window.found)
        return e;
    e.canvas = e.window.origin + kCanvasOrigin;
    const QSize canvasSize(864 - 225 - 17, 498 - 96 - 17);
    e.ready = !waitForCanvas(x, e.canvas, canvasSize, contents, contents.terrains[0]).isNull();
    return e;
}

// Block mode with the mouse alone: drag a rectangle of cells on the canvas, delete them, save.
TEST(RealWindow, DeletingADraggedRectangleIsSaved) {
    XSession x;
    ASSERT_TRUE(x.running()) << "Xvfb did not start";
    QTemporaryDir dir;
    kptest::FileSpec contents = kptest::fixtureSpec();
    const OpenedEditor editor = openFixture(x, dir, "blocks.kp", contents);
    ASSERT_TRUE(editor.ready) << "the editor did not show the file";
    const QString& file = editor.file;
    const Window& w = editor.window;
    const QPoint canvas = editor.canvas;

    const QPoint blockMode = w.origin + QPoint(225 + 96 + 12, 72 + 12);
    const QPoint deleteCells = w.origin + QPoint(225 + 128 + 196 + 12, 20 + 12);
    const QPoint save = w.origin + QPoint(225 + 12, 48 + 12);
    clickAt(x, blockMode);
    const auto xdo = [&x](QStringList args) { x.run(QStringLiteral("xdotool"), args); };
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

} // namespace

namespace {

// The ground export through the real save dialog: a name typed without an extension gets ".BMP".
TEST(RealWindow, GroundExportWritesTheChosenFile) {
    XSession x;
    ASSERT_TRUE(x.running()) << "Xvfb did not start";
    QTemporaryDir dir;
    const kptest::FileSpec contents = kptest::fixtureSpec();
    const OpenedEditor editor = openFixture(x, dir, "export.kp", contents);
    ASSERT_TRUE(editor.ready) << "the editor did not show the file";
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
    const QString typed = dir.filePath(QStringLiteral("ground"));
    x.run(QStringLiteral("xdotool"),
          {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("5"), typed});
    x.run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});

    const QString written = typed + QStringLiteral(".BMP");
    QElapsedTimer clock;
    clock.start();
    while (!QFile::exists(written) && clock.elapsed() < 10000)
        QThread::msleep(50);
    // Cells (1, 0) and (2, 1): a 2 x 2-cell picture whose other two cells are index 0.
    const kp::Terrain& t = contents.terrains[0];
    std::vector<std::uint8_t> selected(t.cellCount(), 0);
    selected[1] = selected[6] = 1;
    kp::KpDocument doc;
    ASSERT_TRUE(kp::readKpFile(file.toStdString(), doc).ok());
    EXPECT_EQ(kptest::fileBytes(written),
              kp::layerBmpBytes(doc, doc.terrains[0], selected, kp::BmpLayer::Ground, true));
}

} // namespace

namespace {

// Attribute mode with the mouse alone: pick an icon on the strip, paint one cell, clear another, save.
TEST(RealWindow, PaintedAttributesAreSaved) {
    XSession x;
    ASSERT_TRUE(x.running()) << "Xvfb did not start";
    QTemporaryDir dir;
    kptest::FileSpec contents = kptest::fixtureSpec();
    const OpenedEditor editor = openFixture(x, dir, "attributes.kp", contents);
    ASSERT_TRUE(editor.ready) << "the editor did not show the file";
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

} // namespace

namespace {

void xdotool(const XSession& x, const QStringList& arguments) {
    x.run(QStringLiteral("xdotool"), arguments);
}

// Drags with the left button from one screen point to another, through a point between.
void dragAt(const XSession& x, QPoint from, QPoint to) {
    const QPoint middle = (from + to) / 2;
    xdotool(x, {QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y()),
                QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("mousemove"),
                QString::number(middle.x()), QString::number(middle.y()), QStringLiteral("mousemove"),
                QString::number(to.x()), QString::number(to.y()), QStringLiteral("mouseup"),
                QStringLiteral("1")});
}

TEST(RealWindow, PixelEditsWithTheMouseAreSavedAsNewTiles) {
    XSession x;
    ASSERT_TRUE(x.running()) << "Xvfb did not start";
    QTemporaryDir dir;
    const kptest::FileSpec contents = kptest::fixtureSpec();
    const OpenedEditor editor = openFixture(x, dir, "pixels.kp", contents);
    ASSERT_TRUE(editor.ready) << "the editor did not show the file";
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
