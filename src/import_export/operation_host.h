#pragma once

#include "prompts/prompts.h"

#include <QString>

namespace kp {

// What the long operations need from whoever runs them: a caption that shows progress, a turn of the
// event loop, and the user's answers. The editor answers with its window and dialogs, kptool without.
class OperationHost {
public:
    virtual ~OperationHost() = default;

    virtual void setCaption(const QString& text) { (void)text; }
    // Lets the event loop run once. False when the window is gone and the operation must stop at once.
    virtual bool turn() { return true; }
    virtual void tell(const PromptMessage& message) { (void)message; }
};

} // namespace kp
