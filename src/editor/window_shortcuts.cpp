/*
 * Decides whether a key press belongs to one of the registered shortcuts. takes turns the press
 * into two or three equivalent combinations and looks for any of them among the registered
 * sequences.
 */
#include "editor/window_shortcuts.h"

namespace kp {

bool isModifierKey(int key) {
    switch (key) {
    case Qt::Key_Control:
    case Qt::Key_Shift:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
        return true;
    default:
        return false;
    }
}

bool WindowShortcuts::takes(int key, Qt::KeyboardModifiers modifiers) const {
    if (key == 0 || key == Qt::Key_unknown || isModifierKey(key))
        return false;
    // Other modifier bits, such as the group switch, are dropped; they would make the exact
    // comparison below fail.
    const Qt::KeyboardModifiers held = modifiers & (Qt::ControlModifier | Qt::ShiftModifier |
                                                    Qt::AltModifier | Qt::MetaModifier | Qt::KeypadModifier);
    // Ctrl with the keypad's 5 is tried as it is and as plain Ctrl+5.
    QList<QKeyCombination> tries{QKeyCombination(held, Qt::Key(key)),
                                 QKeyCombination(held & ~Qt::KeypadModifier, Qt::Key(key))};
    // Letters keep their Shift (Ctrl+Shift+S is not Ctrl+S); a symbol typed with Shift is the symbol.
    const bool letter = key >= Qt::Key_A && key <= Qt::Key_Z;
    // A plus typed with Ctrl and Shift arrives as Key_Plus with both modifiers, and dropping Shift
    // lets it match Ctrl++.
    if (!letter && held.testFlag(Qt::ShiftModifier))
        tries.append(QKeyCombination(held & ~(Qt::ShiftModifier | Qt::KeypadModifier), Qt::Key(key)));
    for (const QKeySequence& keys : m_keys) {
        // A single press cannot complete a sequence of several strokes, so those are skipped, as
        // are empty ones.
        if (keys.count() != 1)
            continue;
        for (const QKeyCombination& combination : tries)
            if (keys[0] == combination)
                return true;
    }
    return false;
}

} // namespace kp
