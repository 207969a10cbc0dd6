#pragma once

#include <QKeySequence>
#include <QList>

namespace kp {

// The key combinations the main window's shortcuts take. Keys that a shortcut takes, and modifier keys
// pressed alone, belong to the window and never reach a view's own key handling (the terrain list's
// edit-mode update, for one), so registering a shortcut here is all a new one needs.
class WindowShortcuts {
public:
    void add(const QKeySequence& keys) { m_keys.append(keys); }
    const QList<QKeySequence>& keys() const { return m_keys; }

    // True when a key press (Qt key code and modifiers) is one of the shortcuts, taken the way Qt
    // matches them: a keypad key also as its main-keyboard twin, and a shifted symbol (Ctrl++ typed as
    // Ctrl+Shift+=) also without the Shift.
    bool takes(int key, Qt::KeyboardModifiers modifiers) const;

private:
    QList<QKeySequence> m_keys;
};

// Control, Shift, Alt, Meta, AltGr and the lock keys: a key that means nothing pressed alone.
bool isModifierKey(int key);

} // namespace kp
