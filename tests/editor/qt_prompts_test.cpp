// The real dialogs behind Prompts: a message box's title, and where the Open dialog starts.

#include "editor/qt_prompts.h"
#include "editor/recent_folders.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs look on the modal dialog once it shows, then closes it.
void whenShown(const std::function<void(QDialog&)>& look) {
    // Call this before the prompt opens: the prompt blocks in its own event loop, and the timer's
    // ticks reach this code from inside that loop. The timer has no parent, so it deletes itself
    // once a dialog has been seen.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, look] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // With no visible dialog yet, the timer stays on and looks again 10 ms later.
        if (!dialog || !dialog->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        look(*dialog);
        // Closing the dialog ends its event loop, so the blocked call in the test returns.
        dialog->reject();
    });
    timer->start();
}

TEST(QtPrompts, AMessageWithoutATitleIsTheProgramsWhateverItsFileIsCalled) {
    QWidget owner;
    kp::QtPrompts prompts(&owner);
    const struct {
        QString given, shown;
    } titles[] = {{QString(), QStringLiteral("KP Studio")},
                  {QStringLiteral("Save KP"), QStringLiteral("Save KP")}};
    // If the two names were equal, a box that took its title from the application's display name
    // would pass the empty-title case too.
    ASSERT_NE(QApplication::applicationDisplayName(), QStringLiteral("KP Studio"));
    for (const auto& t : titles) {
        QString seen;
        whenShown([&](QDialog& box) { seen = box.windowTitle(); });
        prompts.tell(QStringLiteral("Hello"), t.given, kp::PromptIcon::Information);
        EXPECT_EQ(seen, t.shown) << t.given.toStdString();
    }
}

TEST(QtPrompts, TheOpenDialogStartsInTheRememberedFolderElseTheOneGiven) {
    QTemporaryDir settings, remembered, fallback;
    const QString usual = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // The path is set for the whole process and holds for QSettings objects made after it, so it
    // comes before the first dialog and is put back at the end.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    QWidget owner;
    kp::QtPrompts prompts(&owner);
    kp::FileDialogRequest request;
    request.title = QStringLiteral("Open KP file");
    request.filter = QStringLiteral("KP file (*.kp)");
    request.fallbackDirectory = fallback.path();
    const auto startsIn = [&] {
        QString seen;
        whenShown([&](QDialog& dialog) {
            auto* files = qobject_cast<QFileDialog*>(&dialog);
            ASSERT_NE(files, nullptr);
            seen = files->directory().absolutePath();
        });
        prompts.openFiles(request);
        return seen;
    };
    EXPECT_EQ(startsIn(), QDir(fallback.path()).absolutePath()) << "nothing remembered yet";
    {
        // The block ends this object's life, so the folder is written out before the next dialog
        // opens.
        QSettings kept(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("kpstudio"),
                       QStringLiteral("kpstudio"));
        kp::RecentFolders(kept).remember(kp::FileKind::Kp, remembered.filePath(QStringLiteral("a.kp")));
    }
    EXPECT_EQ(startsIn(), QDir(remembered.path()).absolutePath());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, usual);
}

} // namespace
