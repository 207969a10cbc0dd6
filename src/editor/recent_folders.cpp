/*
 * Keeps one folder per file kind under its own settings key, checking that it exists when read,
 * not when stored.
 */
#include "editor/recent_folders.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace kp {

namespace {

QString key(FileKind kind) {
    switch (kind) {
    case FileKind::Picture:
        return QStringLiteral("folders/pictures");
    case FileKind::Bitmap:
        return QStringLiteral("folders/bitmaps");
    case FileKind::Palette:
        return QStringLiteral("folders/palettes");
    case FileKind::Kp:
        break;
    }
    return QStringLiteral("folders/kp");
}

} // namespace

QString RecentFolders::folderFor(FileKind kind) const {
    const QString folder = m_settings.value(key(kind)).toString();
    // A folder that is gone gives an empty string but its setting stays, so it counts again once
    // it is back.
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

void RecentFolders::remember(FileKind kind, const QString& chosenFile) {
    if (chosenFile.isEmpty())
        return;
    // For /maps/a.kp this stores /maps.
    m_settings.setValue(key(kind), QFileInfo(chosenFile).absolutePath());
    m_settings.sync();
}

} // namespace kp
