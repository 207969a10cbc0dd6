#include "editor/editor_session.h"

#include "recovery/recovery_keeper.h"

namespace kp {

EditorSession::EditorSession() = default;

EditorSession::~EditorSession() = default;

void EditorSession::addListener(EditorSessionListener& listener) {
    m_listeners.push_back(&listener);
}

void EditorSession::takeStepBefore() {
    m_stepBefore = DocumentContent::of(m_state.doc);
    m_selectionBefore = m_state.selection;
}

void EditorSession::beginStep() {
    if (m_stepDepth++ > 0)
        return;
    takeStepBefore();
}

void EditorSession::endStep() {
    if (--m_stepDepth > 0)
        return;
    m_history.record(*m_stepBefore, m_selectionBefore, m_state.doc, m_state.selection);
    m_stepBefore.reset();
    recoveryCheck();
    tellDocumentChanged();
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
    tellDocumentChanged();
}

bool EditorSession::stepThroughHistory(bool back) {
    endStroke();
    if (m_stepDepth > 0)
        return false;
    const std::optional<TerrainSelection> selection =
        back ? m_history.undo(m_state.doc) : m_history.redo(m_state.doc);
    if (!selection)
        return false;
    m_state.selection = *selection;
    m_state.selection.keepWithin(m_state.doc.terrainCount());
    for (EditorSessionListener* listener : m_listeners)
        listener->documentRestored();
    recoveryCheck();
    tellDocumentChanged();
    return true;
}

void EditorSession::tellDocumentChanged() {
    for (EditorSessionListener* listener : m_listeners)
        listener->documentChanged();
}

void EditorSession::keepRecoveryCopies(const QString& folder) {
    m_recovery = std::make_unique<RecoveryKeeper>(folder, [this]() -> std::optional<KpDocument> {
        // A command still running (an import turning the event loop) has the document half changed.
        if (m_stepDepth > 0)
            return std::nullopt;
        return m_state.doc;
    });
}

void EditorSession::recoveryCheck() {
    if (m_recovery)
        m_recovery->documentChanged(m_state.doc);
    for (EditorSessionListener* listener : m_listeners)
        listener->fileStateChecked();
}

} // namespace kp
