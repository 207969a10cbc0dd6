// The editor started in an English, a Chinese and the C locale: the titles of its open-failure box and
// of its Open dialog are in the locale's language, and --lang overrides the locale.

#include "real_window_support.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/wait.h>

namespace {

using namespace kptest;

// The titles of the visible windows as the editor set them (_NET_WM_NAME, UTF-8). xdotool's --name
// matches the legacy WM_NAME too, which Xlib encodes in the program's C library locale: without that
// locale installed (zh_CN.UTF-8 here), a Chinese title is garbled there though not in _NET_WM_NAME.
QStringList languageWindowTitles(const XSession& x) {
    QStringList titles;
    const QStringList ids =
        x.run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                          QStringLiteral("--name"), QStringLiteral(".")})
            .split(u'\n', Qt::SkipEmptyParts);
    for (const QString& id : ids)
        titles << x.run(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), id}).trimmed();
    return titles;
}

bool languageWindowShown(const XSession& x, const QString& pattern) {
    return !languageWindowTitles(x).filter(QRegularExpression(pattern)).isEmpty();
}

// Waits up to twenty seconds for a window whose title matches.
bool languageWindowAppears(const XSession& x, const QString& pattern) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 20000) {
        if (languageWindowShown(x, pattern))
            return true;
        QThread::msleep(200);
    }
    return false;
}

struct LanguageRun {
    const char* name;
    QStringList environment;
    QStringList options;
    QString failureTitle; // the open-failure box of a damaged file
    QString openTitle;    // the Open dialog
    QString notShown;     // a title that must not show with them
};

TEST(RealWindowLanguage, TheFailureBoxAndTheOpenDialogSpeakTheLocalesLanguage) {
    const LanguageRun runs[] = {
        {"English locale",
         {QStringLiteral("LANG=en_US.UTF-8")},
         {},
         QStringLiteral("^Open KP$"),
         QStringLiteral("^Open KP file$"),
         QStringLiteral("打开")},
        {"Chinese locale",
         {QStringLiteral("LANG=zh_CN.UTF-8")},
         {},
         QStringLiteral("^打开KP$"),
         QStringLiteral("^打开KP文件$"),
         QStringLiteral("^Open KP file$")},
        {"LANGUAGE before LANG",
         {QStringLiteral("LANG=en_US.UTF-8"), QStringLiteral("LANGUAGE=zh_CN:en")},
         {},
         QStringLiteral("^打开KP$"),
         QStringLiteral("^打开KP文件$"),
         QStringLiteral("^Open KP")},
        {"--lang original over a Chinese locale",
         {QStringLiteral("LANG=zh_CN.UTF-8")},
         {QStringLiteral("--lang"), QStringLiteral("original")},
         QStringLiteral("^打开KP$"),
         QStringLiteral("^Open KP file$"),
         QStringLiteral("^打开KP文件$")},
        {"--lang en over the C locale",
         {},
         {QStringLiteral("--lang=en")},
         QStringLiteral("^Open KP$"),
         QStringLiteral("^Open KP file$"),
         QStringLiteral("打开")},
    };
    for (const LanguageRun& run : runs) {
        SCOPED_TRACE(run.name);
        XSession x;
        ASSERT_TRUE(x.running()) << "Xvfb did not start";
        QTemporaryDir dir;
        const std::string path = kptest::writeFixture(dir, "bad.kp", {'n', 'o', 't', ' ', 'K', 'P'});
        const pid_t editor =
            x.launch(QStringLiteral(KPSTUDIO_PATH), run.options + QStringList{QString::fromStdString(path)},
                     run.environment);
        ASSERT_GT(editor, 0);

        ASSERT_TRUE(languageWindowAppears(x, run.failureTitle))
            << "no failure box titled " << run.failureTitle.toStdString();
        EXPECT_FALSE(languageWindowShown(x, run.notShown));
        QThread::msleep(300); // let the box take the keyboard
        x.run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
        QElapsedTimer clock;
        clock.start();
        while (languageWindowShown(x, run.failureTitle) && clock.elapsed() < 5000)
            QThread::msleep(100);
        ASSERT_FALSE(languageWindowShown(x, run.failureTitle)) << "the box did not close";

        ASSERT_TRUE(findEditorWindow(x).found);
        xdotool(x, {QStringLiteral("key"), QStringLiteral("ctrl+o")});
        EXPECT_TRUE(languageWindowAppears(x, run.openTitle))
            << "no Open dialog titled " << run.openTitle.toStdString();
        EXPECT_FALSE(languageWindowShown(x, run.notShown));
        EXPECT_EQ(::waitpid(editor, nullptr, WNOHANG), 0) << "the editor ended";
    }
}

} // namespace
