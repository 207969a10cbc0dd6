// The main window's undo and redo, its keyboard shortcuts, and the views following what the session
// says changed. The history itself and the steps it is made of are the session's.

#include "canvas/canvas_view.h"
#include "editor/form1.h"
#include "editor/shell_logic.h"

#include <QComboBox>
#include <QKeySequence>
#include <QShortcut>

namespace kp {

void Form1::buildShortcuts() {
    const std::pair<QKeySequence, void (Form1::*)()> shortcuts[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_N), &Form1::onNew},
        {QKeySequence(Qt::CTRL | Qt::Key_O), &Form1::onOpen},
        {QKeySequence(Qt::CTRL | Qt::Key_S), &Form1::onSave},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), &Form1::onSaveAs},
        {QKeySequence(Qt::CTRL | Qt::Key_Z), &Form1::onUndo},
        {QKeySequence(Qt::CTRL | Qt::Key_Y), &Form1::onRedo},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), &Form1::onRedo},
    };
    for (const auto& [keys, command] : shortcuts)
        addWindowShortcut(keys, [this, command = command] { (this->*command)(); });
    buildZoomShortcuts();
    buildClipboardShortcuts();
    buildTransformShortcuts();
}

void Form1::addWindowShortcut(const QKeySequence& keys, const std::function<void()>& command) {
    // The editor has one main window, and a window counts as active only once a window manager says so;
    // a modal box still holds the keys back.
    auto* shortcut = new QShortcut(keys, this);
    shortcut->setContext(Qt::ApplicationShortcut);
    connect(shortcut, &QShortcut::activated, this, command);
    m_shortcuts.add(keys);
}

// While pixels are edited the keys take back strokes in the picture, not steps of the document.
void Form1::onUndo() {
    if (m_state.pixelEditing)
        undoStroke();
    else
        m_session.undo();
}

void Form1::onRedo() {
    if (m_state.pixelEditing)
        redoStroke();
    else
        m_session.redo();
}

void Form1::documentChanged() {
    tilesFollowDocument();
}

void Form1::documentRestored() {
    {
        const QSignalBlocker quiet(CbTerranType);
        CbTerranType->setCurrentIndex(terrainTypeEntry(m_state.doc.terrainType));
    }
    terrainListLayout();
    terrainListRedraw();
    viewportUpdate();
    canvasRedraw();
    DrawPal();
}

} // namespace kp
