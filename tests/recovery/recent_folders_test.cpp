// Each kind of file dialog starts where that kind was last chosen, also in a later run.

#include "editor/recent_folders.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(RecentFolders, EachKindRemembersItsOwnFolderAcrossRuns) {
    QTemporaryDir dir;
    const QString settingsFile = dir.filePath(QStringLiteral("settings.ini"));
    const QString kp = dir.filePath(QStringLiteral("tilesets")),
                  pictures = dir.filePath(QStringLiteral("pictures"));
    QDir().mkpath(kp);
    QDir().mkpath(pictures);
    {
        QSettings settings(settingsFile, QSettings::IniFormat);
        kp::RecentFolders folders(settings);
        EXPECT_TRUE(folders.folderFor(kp::FileKind::Kp).isEmpty());
        folders.remember(kp::FileKind::Kp, kp + QStringLiteral("/a.kp"));
        folders.remember(kp::FileKind::Picture, pictures + QStringLiteral("/b.png"));
        folders.remember(kp::FileKind::Bitmap, QString()); // a cancelled dialog changes nothing
    }
    QSettings settings(settingsFile, QSettings::IniFormat); // the next run
    kp::RecentFolders folders(settings);
    EXPECT_EQ(folders.folderFor(kp::FileKind::Kp), kp);
    EXPECT_EQ(folders.folderFor(kp::FileKind::Picture), pictures);
    EXPECT_TRUE(folders.folderFor(kp::FileKind::Bitmap).isEmpty());
    // A folder that is gone is not offered.
    QDir(pictures).removeRecursively();
    EXPECT_TRUE(folders.folderFor(kp::FileKind::Picture).isEmpty());
}
