#include "editor/form1.h"
#include "editor/ui_language.h"
#include "program/info_options.h"
#include "program/kp_version.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QSettings>
#include <QStandardPaths>

#include <cstdio>

namespace {

constexpr const char* kUsage =
    "usage: kpstudio [--lang en|zh_CN|original] [FILE.kp]\n"
    "       kpstudio --help | --version\n"
    "\n"
    "KP Studio, the editor for the terrain tilesets (.kp files) of KKND2. With FILE.kp it opens that\n"
    "file at start-up. Unsaved changes are kept in recovery copies and offered back on the next start\n"
    "after a crash.\n"
    "\n"
    "  --lang LANG    show the window in LANG for this run: en (English), zh_CN (Simplified\n"
    "                 Chinese) or original (the original texts, half English, half Chinese)\n"
    "  -h, --help     print this help and exit\n"
    "  -v, --version  print the version and exit\n"
    "\n"
    "Without --lang the language is the one kept in the settings (language=en|zh_CN|original in\n"
    "$XDG_CONFIG_HOME/kpstudio/kpstudio.ini), else the locale's (LANGUAGE, LC_ALL, LC_MESSAGES, LANG):\n"
    "English or Chinese locales get that language, the C locale and other languages the original texts.\n";

} // namespace

int main(int argc, char** argv) {
    // Answered before Qt starts, so they work without a display.
    switch (kp::infoOption(argc, argv)) {
    case kp::InfoOption::Help:
        std::fputs(kUsage, stdout);
        return 0;
    case kp::InfoOption::Version:
        std::printf("kpstudio %s\n", KP_VERSION);
        return 0;
    case kp::InfoOption::None:
        break;
    }
    // A wrong --lang is told before Qt starts too, so it is told without a display.
    QStringList rawArguments;
    for (int k = 0; k < argc; ++k)
        rawArguments << QString::fromLocal8Bit(argv[k]);
    if (const kp::LanguageOption wrong = kp::takeLanguageOption(rawArguments); !wrong.error.isEmpty()) {
        std::fprintf(stderr, "kpstudio: %s\n", qPrintable(wrong.error));
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kpstudio"));
    QApplication::setApplicationVersion(QStringLiteral(KP_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.kpstudio.KpStudio"));
    // Beside the file dialogs' folders (QtPrompts), whatever the running program is called.
    auto settings = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                                QStringLiteral("kpstudio"), QStringLiteral("kpstudio"));
    // The language is chosen before the window is made: its controls take their texts when built.
    QStringList arguments = QApplication::arguments();
    const kp::LanguageOption option = kp::takeLanguageOption(arguments);
    kp::UiTranslation translation;
    translation.install(kp::chooseUiLanguage(option.language, settings.get(), QLocale::system(),
                                             kp::messagesLocaleFromEnvironment()));
    kp::Form1 window;
    // The window's resources are registered by now.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/org.kpstudio.KpStudio.svg")));
    window.rememberIn(std::move(settings));
    window.keepRecoveryCopies(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
                              QStringLiteral("/recovery"));
    window.startUp(arguments);
    return QApplication::exec();
}
