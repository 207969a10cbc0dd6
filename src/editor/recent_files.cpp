#include "editor/recent_files.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace kp {

namespace {
const QString kKey = QStringLiteral("recent/files");

// One spelling per file, so the same file opened by two paths shows once.
QString normalised(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}
} // namespace

RecentFiles::RecentFiles(QSettings* settings) {
    useSettings(settings);
}

void RecentFiles::useSettings(QSettings* settings) {
    m_settings = settings;
    if (!m_settings)
        return;
    m_paths.clear();
    for (const QString& path : m_settings->value(kKey).toStringList()) {
        const QString clean = normalised(path);
        if (!path.isEmpty() && !m_paths.contains(clean) && m_paths.size() < kMaxFiles)
            m_paths.append(clean);
    }
}

void RecentFiles::add(const QString& path) {
    if (path.isEmpty())
        return;
    const QString clean = normalised(path);
    for (QStringList* list : {&m_paths, &m_own}) {
        list->removeAll(clean);
        list->prepend(clean);
        while (list->size() > kMaxFiles)
            list->removeLast();
    }
    store();
}

void RecentFiles::clear() {
    m_paths.clear();
    m_own.clear();
    if (m_settings) {
        m_settings->setValue(kKey, m_paths);
        m_settings->sync();
    }
}

QList<RecentFiles::Entry> RecentFiles::entries() const {
    QList<Entry> out;
    for (const QString& path : m_paths) {
        const QFileInfo info(path);
        out.append({path, info.fileName(), QDir::toNativeSeparators(info.absolutePath()), info.isFile()});
    }
    return out;
}

// Another editor may have written the list since this one read it: what is on disk now stays, after the
// files this editor added itself, newest first.
void RecentFiles::store() {
    if (!m_settings)
        return;
    m_settings->sync();
    QStringList merged = m_own;
    for (const QString& path : m_settings->value(kKey).toStringList()) {
        const QString clean = normalised(path);
        if (!path.isEmpty() && !merged.contains(clean) && merged.size() < kMaxFiles)
            merged.append(clean);
    }
    m_paths = merged;
    m_settings->setValue(kKey, m_paths);
    m_settings->sync();
}

} // namespace kp
