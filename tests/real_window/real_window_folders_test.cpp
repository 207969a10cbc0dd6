// File dialogs in a real X server start in the folder last used for their kind of file, also in the
// next run of the editor.

#include "real_window_support.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using namespace kptest;

TEST_F(RealWindow, TheOpenDialogStartsWhereTheLastKpFileWasChosenInTheNextRunToo) {
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("tilesets")));
    const std::string file =
        writeFixture(dir, "tilesets/remembered.kp", withFixturePalette(brixFile(contents)));

    const auto openAndShow = [&](const QString& typed) {
        const Window w = findEditorWindow(x);
        if (!w.found)
            return false;
        xdotool(x, {QStringLiteral("key"), QStringLiteral("ctrl+o")});
        if (!answer(x, QStringLiteral("Open KP file"), typed, QStringLiteral("Return")))
            return false;
        return !waitForCanvas(x, w.origin + kCanvasOrigin, kCanvasSize, contents, contents.terrains[0])
                    .isNull();
    };

    // The first run chooses the file by its whole path.
    const pid_t first = x.launch(QStringLiteral(KPSTUDIO_PATH), {});
    ASSERT_GT(first, 0);
    ASSERT_TRUE(openAndShow(QString::fromStdString(file)));
    x.killNow(first);
    // Qt's own dialog keeps one last folder for every dialog of a program; only the editor's memory of
    // the folder per kind of file may carry over here.
    ASSERT_TRUE(QFile::exists(x.configHome() + QStringLiteral("/kpstudio/kpstudio.ini")));
    QFile::remove(x.configHome() + QStringLiteral("/QtProject.conf"));

    // The next run's dialog starts in that folder, so the file's bare name is enough.
    ASSERT_GT(x.launch(QStringLiteral(KPSTUDIO_PATH), {}), 0);
    EXPECT_TRUE(openAndShow(QStringLiteral("remembered.kp")));
}

} // namespace
