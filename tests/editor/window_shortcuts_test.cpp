/*
 * Checks which key presses a set of window shortcuts claims. A table of presses runs against five
 * added sequences through takes(), which gets the key and its modifiers apart. Letters and Delete
 * need exactly their own modifiers, while plus may carry an extra Shift, and the keypad flag makes
 * no difference to plus or minus. A modifier key pressed alone is claimed by no shortcut, and
 * isModifierKey() is checked on its own.
 */
#include "editor/window_shortcuts.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowShortcuts, TakesItsKeysAsQtMatchesThemAndNeverALoneModifier) {
    kp::WindowShortcuts shortcuts;
    shortcuts.add(QKeySequence(Qt::CTRL | Qt::Key_S));
    shortcuts.add(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    shortcuts.add(QKeySequence(Qt::CTRL | Qt::Key_Plus));
    shortcuts.add(QKeySequence(Qt::CTRL | Qt::Key_Minus));
    shortcuts.add(QKeySequence(Qt::Key_Delete));
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        bool taken;
    } cases[] = {
        {Qt::Key_S, Qt::ControlModifier, true},
        {Qt::Key_S, Qt::NoModifier, false},
        {Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, false}, // a letter keeps its Shift
        {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, true},
        {Qt::Key_Z, Qt::ControlModifier, false},
        {Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier, true},  // typed as Ctrl+Shift+=
        {Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, true}, // the keypad's
        {Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier, true},
        {Qt::Key_Delete, Qt::NoModifier, true},
        {Qt::Key_Delete, Qt::ControlModifier, false},
        {Qt::Key_Down, Qt::NoModifier, false}, // the list's own keys stay the list's
        {Qt::Key_Down, Qt::ShiftModifier, false},
        {Qt::Key_Control, Qt::ControlModifier, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shortcuts.takes(c.key, c.modifiers), c.taken) << c.key << " with " << c.modifiers.toInt();
    // The arrow key after this loop is the counter-check: a function that said true to everything
    // would fail there.
    for (int key : {Qt::Key_Control, Qt::Key_Shift, Qt::Key_Alt, Qt::Key_Meta, Qt::Key_AltGr})
        EXPECT_TRUE(kp::isModifierKey(key)) << key;
    EXPECT_FALSE(kp::isModifierKey(Qt::Key_Up));
}

} // namespace
