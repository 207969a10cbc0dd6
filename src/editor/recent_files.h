#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

class QSettings;

namespace kp {

// The files last opened or saved, newest first, kept in the user's settings across runs and shared by
// every editor running: each write merges with the list on disk. No widgets: the Open button's menu
// shows what entries() gives.
class RecentFiles {
    Q_DECLARE_TR_FUNCTIONS(RecentFiles)

public:
    static constexpr int kMaxFiles = 10;

    // Without settings the list lives only as long as the program.
    explicit RecentFiles(QSettings* settings = nullptr);
    // Reads the list kept in settings, which from now on keep every change.
    void useSettings(QSettings* settings);

    // Puts the file first; a file already in the list moves up rather than showing twice, and the
    // oldest falls off past kMaxFiles.
    void add(const QString& path);
    void clear();
    const QStringList& paths() const { return m_paths; }

    // One line of the menu: the file's name, its folder for the tooltip, and whether it is still there.
    struct Entry {
        QString path;
        QString name;
        QString folder;
        bool exists = false;
    };
    QList<Entry> entries() const;
    // The last line of the menu.
    static QString clearText() { return tr("Clear recent files"); }

private:
    void store();

    QSettings* m_settings = nullptr;
    QStringList m_paths;
    QStringList m_own; // the files this editor added since it started, newest first
};

} // namespace kp
