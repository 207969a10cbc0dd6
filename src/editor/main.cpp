#include "editor/form1.h"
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
    "usage: kpstudio [FILE.kp]\n"
    "       kpstudio --help | --version\n"
    "\n"
    "KP Studio, the editor for the terrain tilesets (.kp files) of KKND2. With FILE.kp it opens that\n"
    "file at start-up. Unsaved changes are kept in recovery copies and offered back on the next start\n"
    "after a crash.\n"
    "\n"
    "  -h, --help     print this help and exit\n"
    "  -v, --version  print the version and exit\n";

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
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kpstudio"));
    QApplication::setApplicationVersion(QStringLiteral(KP_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.kpstudio.KpStudio"));
    kp::Form1 window;
    // The window's resources are registered by now.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/org.kpstudio.KpStudio.svg")));
    // Beside the file dialogs' folders (QtPrompts), whatever the running program is called.
    window.rememberIn(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                                  QStringLiteral("kpstudio"), QStringLiteral("kpstudio")));
    window.keepRecoveryCopies(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
                              QStringLiteral("/recovery"));
    window.startUp(QApplication::arguments());
    return QApplication::exec();
}
