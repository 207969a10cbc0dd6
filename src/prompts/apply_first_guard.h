#pragma once

#include "prompts/prompts.h"

#include <QCoreApplication>

namespace kp {

// Starts every command that would replace, save, reorder or extend the document: while a layer's
// pixels are being edited it tells the user to apply them first and returns false.
inline bool applyFirstGuard(bool pixelEditing, Prompts& prompts) {
    if (!pixelEditing)
        return true;
    prompts.tell(
        QCoreApplication::translate("kp::FileCommands", "You mush apply your drawing operations first."),
        QCoreApplication::translate("kp::FileCommands", "Apply changes"), PromptIcon::None);
    return false;
}

} // namespace kp
