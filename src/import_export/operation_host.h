#pragma once

#include "bitmap_info.h"

#include <QString>

namespace kp {

enum class NoticeIcon { None, Information, Warning, Error };

// A message for the user: the editor shows it as a message box, kptool prints it.
struct Notice {
    QString text;
    QString title;
    NoticeIcon icon = NoticeIcon::None;
    friend bool operator==(const Notice&, const Notice&) = default;
};

// What the long operations need from whoever runs them: a caption that shows progress, a turn of the
// event loop, and the user's answers. The editor answers with its window and dialogs, kptool without.
class OperationHost {
public:
    virtual ~OperationHost() = default;

    virtual void setCaption(const QString& text) { (void)text; }
    // Lets the event loop run once. False when the window is gone and the operation must stop at once.
    virtual bool turn() { return true; }
    virtual void tell(const Notice& notice) { (void)notice; }
};

} // namespace kp
