// Picture import and KP merge through the real dialogs, checked against what kptool writes for the
// same inputs.

#include "support/picture_files.h"
#include "real_window_support.h"

#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

namespace {

using namespace kptest;

// What kptool writes for the arguments, for comparison with what the editor saved.
std::vector<std::uint8_t> kptoolBytes(const QTemporaryDir& dir, const QStringList& args) {
    const QString out = dir.filePath(QStringLiteral("kptool.kp"));
    QProcess tool;
    tool.start(QStringLiteral(KPTOOL_PATH), QStringList(args) << QStringLiteral("-o") << out);
    tool.waitForFinished(60000);
    return kptest::fileBytes(out);
}

TEST_F(RealWindow, ImportsAPictureIntoANewFileThroughTheDialogs) {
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

TEST_F(RealWindow, MergesAFileThroughTheDialog) {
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

} // namespace
