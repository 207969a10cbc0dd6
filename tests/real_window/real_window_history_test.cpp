// Undo, redo and the file shortcuts in a real X server, with keys and the mouse alone.

#include "real_window_support.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using namespace kptest;

TEST_F(RealWindow, ADeletedTerrainComesBackWithCtrlZAndGoesAgainWithCtrlY) {
    ASSERT_TRUE(open("history.kp"));
    const QString& file = editor.file;
    const std::vector<std::uint8_t> original = waitForFile(file);
    const Window& w = editor.window;
    const auto key = [this](const char* keys) {
        xdotool(x, {QStringLiteral("key"), QString::fromLatin1(keys)});
    };
    const auto savedByKeys = [&] {
        QFile::remove(file);
        key("ctrl+s");
        return waitForFile(file);
    };

    // The keys work from the start, before any click, and after each dialog.
    key("ctrl+shift+s");
    EXPECT_TRUE(answer(x, QStringLiteral("Save KP file"), QString(), QStringLiteral("Escape")));

    clickAt(x, w.origin + QPoint(60, 152 * 1 + 40)); // the second terrain
    clickAt(x, buttonAt(w, 1, 0));                   // Delete
    ASSERT_TRUE(answer(x, QStringLiteral("Delete tile"), QString(), QStringLiteral("Return")));
    kptest::FileSpec deleted = contents;
    deleted.terrains.erase(deleted.terrains.begin() + 1);
    const std::vector<std::uint8_t> withoutIt = kptest::withFixturePalette(kptest::brixFile(deleted));
    EXPECT_EQ(savedByKeys(), withoutIt);

    key("ctrl+z");
    EXPECT_EQ(savedByKeys(), original) << "the file as it was opened";
    key("ctrl+y");
    EXPECT_EQ(savedByKeys(), withoutIt);
    key("ctrl+z");
    key("ctrl+shift+z");
    EXPECT_EQ(savedByKeys(), withoutIt);

    key("ctrl+o");
    EXPECT_TRUE(answer(x, QStringLiteral("Open KP file"), QString(), QStringLiteral("Escape")));
}

} // namespace
