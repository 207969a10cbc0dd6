// Crash recovery in a real X server: an editor killed after an edit gives the edit back on the next
// start.

#include "real_window_support.h"

#include <QDir>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

namespace {

using namespace kptest;

// The recovery copies in the session's data folder, once there are any (none after twenty seconds).
QStringList waitForRecoveryCopy(const XSession& x) {
    const QDir folder(x.dataHome() + QStringLiteral("/kpstudio/recovery"));
    QElapsedTimer clock;
    clock.start();
    QStringList copies;
    while ((copies = folder.entryList({QStringLiteral("*.kprecovery")}, QDir::Files)).isEmpty() &&
           clock.elapsed() < 20000)
        QThread::msleep(100);
    return copies;
}

TEST_F(RealWindow, AnEditKilledWithTheEditorComesBackOnTheNextStart) {
    const QString file =
        QString::fromStdString(writeFixture(dir, "crash.kp", withFixturePalette(brixFile(contents))));
    const std::vector<std::uint8_t> original = waitForFile(file);
    const pid_t first = x.launch(QStringLiteral(KPSTUDIO_PATH), {file});
    ASSERT_GT(first, 0);
    Window w = findEditorWindow(x);
    ASSERT_TRUE(w.found);
    ASSERT_FALSE(
        waitForCanvas(x, w.origin + kCanvasOrigin, kCanvasSize, contents, contents.terrains[0]).isNull());

    // Delete the second terrain, then wait for the copy and kill the editor without a word.
    clickAt(x, w.origin + QPoint(60, 152 * 1 + 40));
    clickAt(x, buttonAt(w, 1, 0));
    ASSERT_TRUE(answer(x, QStringLiteral("Delete tile"), QString(), QStringLiteral("Return")));
    ASSERT_EQ(waitForRecoveryCopy(x).size(), 1) << "no recovery copy was written";
    x.killNow(first);
    EXPECT_EQ(fileBytes(file), original) << "the file itself was never saved";

    // The next start asks; Yes brings the edit back, and Save writes it to the original file.
    ASSERT_GT(x.launch(QStringLiteral(KPSTUDIO_PATH), {}), 0);
    ASSERT_TRUE(answer(x, QStringLiteral("Recover"), QString(), QStringLiteral("Return")));
    w = findEditorWindow(x);
    ASSERT_TRUE(w.found);
    QFile::remove(file);
    xdotool(x, {QStringLiteral("key"), QStringLiteral("ctrl+s")});
    kptest::FileSpec deleted = contents;
    deleted.terrains.erase(deleted.terrains.begin() + 1);
    EXPECT_EQ(waitForFile(file), withFixturePalette(brixFile(deleted)));
}

} // namespace
