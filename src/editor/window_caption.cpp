#include "editor/window_caption.h"

#include <QFileInfo>
#include <QWidget>

namespace kp {

QString WindowCaption::titleFor(const QString& filePath, bool untitled) {
    if (!filePath.isEmpty())
        return tr("%1[*] - KP Studio").arg(QFileInfo(filePath).fileName());
    return untitled ? tr("Untitled[*] - KP Studio") : tr("KP Studio");
}

void WindowCaption::follow(const KpDocument& doc) {
    const QString path = QString::fromStdString(doc.filePath.string());
    // A document without a file that holds something is an untitled one too (made by an import or a
    // paste into the empty editor, or brought back from a crash).
    const bool untitled = m_untitled || doc.modified || !doc.terrains.empty();
    const QString title = titleFor(path, untitled);
    m_window.setWindowFilePath(path);
    if (m_window.windowTitle() != title)
        m_window.setWindowTitle(title);
    m_window.setWindowModified(doc.modified && title.contains(QStringLiteral("[*]")));
}

} // namespace kp
