/*
 * Each wait here polls with a time limit, because the editor runs as a separate process and can
 * only be watched through its windows, its pixels and its files. Window searches yield a screen
 * origin, and clicks, drags and canvas checks are computed as offsets from it. Keyboard input goes
 * to whichever window has the focus, so a dialog must be found and given a moment before keys are
 * sent. Failure comes back as a not-found window, false, a null image or empty bytes, which
 * callers must check.
 */
#include "real_window_support.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

namespace kptest {

// Searches again every 200 ms for up to twenty seconds, so it can be called right after a launch
// or a click. The pattern is a regular expression that may match part of a title: "Open KP" also
// finds "Open KP file".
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
            // A default QSize() is invalid and so accepts any size.
            if (!wanted.isValid() || size == wanted)
                return {origin, true};
        }
        QThread::msleep(200);
    }
    return {};
}

Window findEditorWindow(const XSession& x) {
    // The size tells the main window from others of the same class; kCanvasSize is worked out from
    // the same 864 x 498.
    return findWindow(x, QStringLiteral("--class"), QStringLiteral("kpstudio"), QSize(864, 498));
}

int mismatches(const QImage& screen, QPoint origin, const FileSpec& contents, const kp::Terrain& t,
               QRgb background, QSize limit) {
    int wrong = 0;
    // A cell is 32 pixels square. The limit cuts off what lies beyond the visible canvas: 20 cells
    // across make 640 pixels, but only 622 are compared with kCanvasSize.
    for (int y = 0; y < 32 * t.height && y < limit.height(); ++y)
        for (int x = 0; x < 32 * t.width && x < limit.width(); ++x)
            wrong += screen.pixel(origin + QPoint(x, y)) != expectedCellPixel(contents, t, x, y, background);
    return wrong;
}

// Screenshots until the canvas shows the terrain (or ten seconds pass); returns the last one.
QImage waitForCanvas(const XSession& x, QPoint canvas, QSize canvasSize, const FileSpec& contents,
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

void clickAt(const XSession& x, QPoint at) {
    x.run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(at.x()),
                                      QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")});
}

bool answer(const XSession& x, const QString& title, const QString& text, const QString& key) {
    if (!findWindow(x, QStringLiteral("--name"), title, QSize()).found)
        return false;
    QThread::msleep(300); // let the dialog take the keyboard
    if (!text.isEmpty())
        x.run(QStringLiteral("xdotool"),
              {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("10"), text});
    x.run(QStringLiteral("xdotool"), {QStringLiteral("key"), key});
    // Gives the dialog time to close, so that a following call for the same title, as with two
    // "Palette" questions in a row, does not find the old one.
    QThread::msleep(300);
    return true;
}

QPoint buttonAt(const Window& w, int column, int row) {
    // The centre of a 24-pixel button: column 1, row 3 gives (261, 84) from the window's origin.
    return w.origin + QPoint(225 + 24 * column + 12, 24 * row + 12);
}

std::vector<std::uint8_t> waitForFile(const QString& path) {
    QElapsedTimer clock;
    clock.start();
    // Waits for existence only, so a file already there is read at once; remove it first to see a
    // new save.
    while (!QFile::exists(path) && clock.elapsed() < 10000)
        QThread::msleep(50);
    return fileBytes(path);
}

std::vector<std::uint8_t> savedBytes(const XSession& x, QPoint saveButton, const QString& path) {
    // Must come before the click, or the old bytes could be returned.
    QFile::remove(path);
    clickAt(x, saveButton);
    return waitForFile(path);
}

OpenedEditor openFixture(XSession& x, const QTemporaryDir& dir, const char* name, const FileSpec& contents) {
    OpenedEditor e;
    e.file = QString::fromStdString(writeFixture(dir, name, withFixturePalette(brixFile(contents))));
    // An early return leaves ready false, though file is already set.
    if (x.launch(QStringLiteral(KPSTUDIO_PATH), {e.file}) <= 0)
        return e;
    e.window = findEditorWindow(x);
    if (!e.window.found)
        return e;
    e.canvas = e.window.origin + kCanvasOrigin;
    e.ready = !waitForCanvas(x, e.canvas, kCanvasSize, contents, contents.terrains[0]).isNull();
    return e;
}

} // namespace kptest
