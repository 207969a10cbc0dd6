/*
 * Keeps the editor's state together with its undo history and tells the listeners what changed. A
 * step copies the document's content when the outermost beginStep runs; the matching endStep
 * records and compares against that copy. Strokes are steps guarded by a flag, while undo, redo
 * and replacement work on the history directly. These paths end in settle, which brings the
 * modified flag, the recovery keeper and the listeners up to date, in that order.
 */
#include "editor/editor_session.h"

#include "editor/shell_logic.h"
#include "recovery/recovery_keeper.h"

namespace kp {

// Defined here, as is the destructor, because the header only declares RecoveryKeeper and the
// unique_ptr member needs the complete type.
EditorSession::EditorSession() = default;

EditorSession::~EditorSession() = default;

void EditorSession::addListener(EditorSessionListener& listener) {
    m_listeners.push_back(&listener);
}

void EditorSession::takeStepBefore() {
    m_stepBefore = DocumentContent::of(m_state.doc);
    m_selectionBefore = m_state.selection;
}

// Calls must pair with endStep. With a command inside a command the depth goes 0, 1, 2, 1, 0, and
// only the first rise takes the copy.
void EditorSession::beginStep() {
    if (m_stepDepth++ > 0)
        return;
    takeStepBefore();
    m_markedInStep = false;
}

void EditorSession::endStep() {
    if (--m_stepDepth > 0)
        return;
    // Read before record, which can move the history away from its saved position.
    const bool wasModified = modified();
    // The few commands that count as a change even when they change nothing say so on the document.
    const bool marked = m_markedInStep || (m_state.doc.modified && !wasModified);
    const bool recorded = m_history.record(*m_stepBefore, m_selectionBefore, m_state.doc, m_state.selection);
    // With no step recorded the history would still count as saved, so a marked change has to drop
    // that position to show as unsaved.
    if (!recorded && marked)
        m_history.forgetSaved();
    DocumentChange change =
        compareDocuments(*m_stepBefore, m_selectionBefore, DocumentContent::of(m_state.doc), m_state.selection);
    m_stepBefore.reset();
    settle(change, wasModified);
}

// Inside a step the mark waits for the outermost endStep; outside one it takes effect and is told
// at once.
void EditorSession::markModified() {
    if (m_stepDepth > 0) {
        m_markedInStep = true;
        return;
    }
    if (modified())
        return;
    m_history.forgetSaved();
    DocumentChange change;
    settle(change, false);
}

void EditorSession::beginStroke() {
    if (m_strokeOpen)
        return;
    m_strokeOpen = true;
    beginStep();
}

void EditorSession::endStroke() {
    if (!m_strokeOpen)
        return;
    m_strokeOpen = false;
    endStep();
}

void EditorSession::startFreshHistory() {
    endStroke();
    m_history.clear();
    // A step still open began on the document that is now gone.
    if (m_stepDepth > 0)
        takeStepBefore();
}

// An enclosing step may be open, so its starting copy is taken again after fill; otherwise its
// endStep would record the replacement as an undoable change.
void EditorSession::replaceDocument(const std::function<void(KpDocument&, TerrainSelection&)>& fill, bool saved) {
    const bool wasModified = modified();
    startFreshHistory();
    fill(m_state.doc, m_state.selection);
    // Settling the word on the selector's entries is part of reading the file, not a change of it.
    m_state.doc.terrainType = terrainTypeWord(terrainTypeEntry(m_state.doc.terrainType));
    if (m_stepDepth > 0)
        takeStepBefore();
    if (!saved)
        m_history.forgetSaved();
    DocumentChange change = DocumentChange::everything();
    settle(change, wasModified);
}

void EditorSession::markSaved() {
    const bool wasModified = modified();
    m_history.markSaved();
    DocumentChange change;
    settle(change, wasModified);
}

bool EditorSession::stepThroughHistory(bool back) {
    // A stroke in progress is closed first and so becomes the step that undo takes back. A step
    // still open after that belongs to a running command, and the call is refused.
    endStroke();
    if (m_stepDepth > 0)
        return false;
    const bool wasModified = modified();
    const DocumentContent before = DocumentContent::of(m_state.doc);
    const TerrainSelection selectionBefore = m_state.selection;
    const std::optional<TerrainSelection> selection =
        back ? m_history.undo(m_state.doc) : m_history.redo(m_state.doc);
    if (!selection)
        return false;
    m_state.selection = *selection;
    // The restored document can have fewer terrains than the selection refers to.
    m_state.selection.keepWithin(m_state.doc.terrainCount());
    DocumentChange change =
        compareDocuments(before, selectionBefore, DocumentContent::of(m_state.doc), m_state.selection);
    settle(change, wasModified);
    return true;
}

void EditorSession::selectTerrains(TerrainSelection selection) {
    const TerrainSelection before = m_state.selection;
    m_state.selection = selection;
    DocumentChange change;
    change.selection = before.current != selection.current || before.extent != selection.extent;
    const auto has = [this](std::int32_t t) { return t >= 0 && t < m_state.doc.terrainCount(); };
    // An index outside the list counts as no terrain: with 2 terrains, going from -1 to 2 changes
    // the selection but not the current terrain.
    change.currentTerrain = before.current != selection.current && (has(before.current) || has(selection.current));
    tell(change);
}

// A listener must not add another from documentChanged, since growing the vector would invalidate
// this loop.
void EditorSession::tell(const DocumentChange& change) {
    for (EditorSessionListener* listener : m_listeners)
        listener->documentChanged(change);
}

void EditorSession::settle(DocumentChange& change, bool wasModified) {
    // Written first, so the keeper and the listeners already see the new flag.
    m_state.doc.modified = modified();
    change.modified = change.modified || wasModified != m_state.doc.modified;
    if (m_recovery)
        m_recovery->documentChanged(m_state.doc);
    tell(change);
}

void EditorSession::keepRecoveryCopies(const QString& folder) {
    m_recovery = std::make_unique<RecoveryKeeper>(folder, [this]() -> std::optional<KpDocument> {
        // A command still running (an import turning the event loop) has the document half changed.
        if (m_stepDepth > 0)
            return std::nullopt;
        return m_state.doc;
    });
}

} // namespace kp
