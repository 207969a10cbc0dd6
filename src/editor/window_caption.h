#pragma once

#include "document/kp_document.h"

#include <QCoreApplication>
#include <QString>

class QWidget;

namespace kp {

// The main window's title says what is open: "NAME.kp - KP Studio" for a file, "Untitled - KP Studio"
// for a document not saved yet, "KP Studio" alone with nothing open. Unsaved changes show as Qt's
// modified mark after the name. Long operations put their progress there in between and restore it.
class WindowCaption {
    Q_DECLARE_TR_FUNCTIONS(WindowCaption)

public:
    explicit WindowCaption(QWidget& window) : m_window(window) {}

    // The title with Qt's "[*]" placeholder where the modified mark goes; "KP Studio" has none.
    static QString titleFor(const QString& filePath, bool untitled);

    // New makes an untitled document, even while it is still empty; reading a file ends that.
    void setUntitled(bool untitled) { m_untitled = untitled; }
    // Shows the document's name and modified state.
    void follow(const KpDocument& doc);

private:
    QWidget& m_window;
    bool m_untitled = false;
};

} // namespace kp
