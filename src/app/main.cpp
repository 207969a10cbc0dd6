/*
 * Starts the editor: QApplication must exist before the window, and startUp runs before the event
 * loop.
 */
#include "form1.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kpstudio"));
    kp::Form1 window;
    window.startUp(QApplication::arguments());
    return QApplication::exec();
}
