#pragma once

#include "prompts/prompts.h"

#include <QString>

class QSettings;

namespace kp {

// The folder each kind of file dialog last ended in, kept in the user's settings across runs.
class RecentFolders {
public:
    explicit RecentFolders(QSettings& settings) : m_settings(settings) {}

    // Where a dialog for this kind starts: the folder last used, while it still exists; else empty.
    QString folderFor(FileKind kind) const;
    // Remembers the folder of a file just chosen.
    void remember(FileKind kind, const QString& chosenFile);

private:
    QSettings& m_settings;
};

} // namespace kp
