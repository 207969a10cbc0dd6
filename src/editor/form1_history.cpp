// The main window's undo and redo and its keyboard shortcuts. Every command that changes the document
// runs inside one DocumentStep (or, for an attribute drag, from the press to the release), and each
// step becomes one entry of the history.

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
}

void Form1::addWindowShortcut(const QKeySequence& keys, const std::function<void()>& command) {
    // The editor has one main window, and a window counts as active only once a window manager says so;
    // a modal box still holds the keys back.
    auto* shortcut = new QShortcut(keys, this);
    shortcut->setContext(Qt::ApplicationShortcut);
    connect(shortcut, &QShortcut::activated, this, command);
    m_shortcuts.add(keys);
}

void Form1::beginDocumentStep() {
    if (m_stepDepth++ > 0)
        return;
    m_stepBefore = DocumentContent::of(m_state.doc);
    m_selectionBefore = m_state.selection;
}

void Form1::endDocumentStep() {
    if (--m_stepDepth > 0)
        return;
    m_history.record(*m_stepBefore, m_selectionBefore, m_state.doc, m_state.selection);
    m_stepBefore.reset();
    recoveryCheck();
    tilesFollowDocument();
}

void Form1::startFreshHistory() {
    finishAttributeStroke();
    m_history.clear();
    // A step still open began on the document that is now gone.
    if (m_stepDepth > 0) {
        m_stepBefore = DocumentContent::of(m_state.doc);
        m_selectionBefore = m_state.selection;
    }
    tilesFollowDocument();
}

void Form1::attributeStroke(const CanvasMouseEvent& event) {
    const bool painting =
        (m_state.editMode == EditMode::Attribute && !m_state.pixelEditing) || tilePainting();
    if (painting && event.buttons != 0 && event.kind != MouseEventKind::Release && !m_attributeStroke) {
        m_attributeStroke = true;
        beginDocumentStep();
    }
}

void Form1::finishAttributeStroke() {
    if (!m_attributeStroke)
        return;
    m_attributeStroke = false;
    endDocumentStep();
}

void Form1::onUndo() {
    stepThroughHistory(true);
}

void Form1::onRedo() {
    stepThroughHistory(false);
}

void Form1::stepThroughHistory(bool back) {
    if (m_state.pixelEditing) {
        back ? undoStroke() : redoStroke();
        return;
    }
    finishAttributeStroke();
    // A command still running (an import turning the event loop) holds on to the document as it is.
    if (m_stepDepth > 0)
        return;
    const std::optional<TerrainSelection> selection =
        back ? m_history.undo(m_state.doc) : m_history.redo(m_state.doc);
    if (!selection)
        return;
    m_state.selection = *selection;
    m_state.selection.keepWithin(m_state.doc.terrainCount());
    {
        const QSignalBlocker quiet(CbTerranType);
        CbTerranType->setCurrentIndex(terrainTypeEntry(m_state.doc.terrainType));
    }
    terrainListLayout();
    terrainListRedraw();
    viewportUpdate();
    canvasRedraw();
    DrawPal();
    recoveryCheck();
    tilesFollowDocument();
}

} // namespace kp
