// The title's "*" in a real X server, for the edits that used to get it wrong: it comes with the change
// and goes when the history is back where the file was saved, and an edit that changed nothing leaves
// no mark.

#include "real_window_support.h"

#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

namespace {

using namespace kptest;

// The editor's title as the window manager sees it, once it is the wanted one (or after 5 s, whatever it
// is then).
QString titleOnceItIs(const XSession& x, const QString& wanted) {
    QString title;
    QElapsedTimer clock;
    clock.start();
    do {
        const QStringList ids =
            x.run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                               QStringLiteral("--name"), QStringLiteral("KP Studio$")})
                .split(u'\n', Qt::SkipEmptyParts);
        if (!ids.isEmpty())
            title = x.run(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), ids.first()}).trimmed();
        if (title == wanted)
            break;
        QThread::msleep(50);
    } while (clock.elapsed() < 5000);
    return title;
}

TEST_F(RealWindow, TheTitleMarksUnsavedWorkExactlyWhileThereIsSome) {
    ASSERT_TRUE(open("titles.kp"));
    const Window& w = editor.window;
    const QString saved = QStringLiteral("titles.kp - KP Studio");
    const QString unsaved = QStringLiteral("titles.kp* - KP Studio");
    const auto key = [this](const char* keys) { xdotool(x, {QStringLiteral("key"), QString::fromLatin1(keys)}); };
    ASSERT_EQ(titleOnceItIs(x, saved), saved);

    // Add, then Cancel in its dialog: nothing was imported, so nothing is unsaved.
    clickAt(x, buttonAt(w, 1, 3));
    ASSERT_TRUE(answer(x, QStringLiteral("Add a bitmap file."), QString(), QStringLiteral("Escape")));
    QThread::msleep(300);
    EXPECT_EQ(titleOnceItIs(x, saved), saved) << "Add then Cancel";

    // A terrain deleted, then Ctrl+Z: back at the file as it was opened.
    clickAt(x, w.origin + QPoint(60, 152 * 1 + 40)); // the second terrain
    clickAt(x, buttonAt(w, 1, 0));                   // Delete
    ASSERT_TRUE(answer(x, QStringLiteral("Delete tile"), QString(), QStringLiteral("Return")));
    EXPECT_EQ(titleOnceItIs(x, unsaved), unsaved) << "a terrain deleted";
    key("ctrl+z");
    EXPECT_EQ(titleOnceItIs(x, saved), saved) << "undone back to the saved file";

    // Block mode: cells cleared with Delete, then Ctrl+Z.
    clickAt(x, w.origin + QPoint(60, 40)); // the first terrain
    clickAt(x, buttonAt(w, 4, 3));         // OpEditBlock
    dragAt(x, editor.canvas + QPoint(10, 10), editor.canvas + QPoint(70, 40));
    key("Delete");
    EXPECT_EQ(titleOnceItIs(x, unsaved), unsaved) << "cells cleared";
    key("ctrl+z");
    EXPECT_EQ(titleOnceItIs(x, saved), saved) << "the clearing undone";

    // Pixel editing: the first stroke marks the file, long before Apply.
    clickAt(x, buttonAt(w, 4, 0)); // OpEditGround
    key("e");
    QThread::msleep(300);
    dragAt(x, editor.canvas + QPoint(20, 20), editor.canvas + QPoint(50, 30));
    EXPECT_EQ(titleOnceItIs(x, unsaved), unsaved) << "a stroke not applied yet";
}

} // namespace
