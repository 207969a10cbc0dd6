// The editor started in an English, a Chinese and the C locale: the titles of its open-failure box and
// of its Open dialog are in the locale's language, and --lang overrides the locale.

#include "real_window_support.h"

#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/wait.h>

namespace {

using namespace kptest;

// True when a visible window's title matches the pattern now (no waiting).
bool languageWindowShown(const XSession& x, const QString& pattern) {
    return !x.run(QStringLiteral("xdotool"),
                  {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), pattern})
                .trimmed()
                .isEmpty();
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
        const pid_t editor = x.launch(QStringLiteral(KPSTUDIO_PATH),
                                      run.options + QStringList{QString::fromStdString(path)}, run.environment);
        ASSERT_GT(editor, 0);

        ASSERT_TRUE(findWindow(x, QStringLiteral("--name"), run.failureTitle, QSize()).found)
            << "no failure box titled " << run.failureTitle.toStdString();
        EXPECT_FALSE(languageWindowShown(x, run.notShown));
        x.run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
        QElapsedTimer clock;
        clock.start();
        while (languageWindowShown(x, run.failureTitle) && clock.elapsed() < 5000)
            QThread::msleep(100);
        ASSERT_FALSE(languageWindowShown(x, run.failureTitle)) << "the box did not close";

        ASSERT_TRUE(findEditorWindow(x).found);
        xdotool(x, {QStringLiteral("key"), QStringLiteral("ctrl+o")});
        EXPECT_TRUE(findWindow(x, QStringLiteral("--name"), run.openTitle, QSize()).found)
            << "no Open dialog titled " << run.openTitle.toStdString();
        EXPECT_FALSE(languageWindowShown(x, run.notShown));
        EXPECT_EQ(::waitpid(editor, nullptr, WNOHANG), 0) << "the editor ended";
    }
}

} // namespace
