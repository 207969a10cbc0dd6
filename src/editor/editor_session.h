#pragma once

#include "document/document_step.h"
#include "document/edit_history.h"
#include "editor/editor_state.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace kp {

class RecoveryKeeper;

// What the session tells the window. Each call comes once per change, however deeply steps nested.
class EditorSessionListener {
public:
    virtual ~EditorSessionListener() = default;
    // The document may have changed: an outermost step ended, undo or redo ran, or the history started
    // afresh.
    virtual void documentChanged() {}
    // Undo or redo put another version of the document, with its terrain selection, in place; every view
    // must show it. Comes before the documentChanged of the same undo or redo.
    virtual void documentRestored() {}
    // The document's file or its modified flag may have changed: after every recovery check, so after a
    // save, a new or read document and every step.
    virtual void fileStateChecked() {}
};

// The editor without its window: the state, the undo history with the step scope every command that
// changes the document runs in, and the recovery copies that follow the document.
class EditorSession final : public StepScope {
public:
    EditorSession();
    ~EditorSession() override;
    EditorSession(const EditorSession&) = delete;
    EditorSession& operator=(const EditorSession&) = delete;

    EditorState& state() { return m_state; }
    const EditorState& state() const { return m_state; }
    const EditHistory& history() const { return m_history; }
    // The listener must outlive the session or stay silent once gone; listeners are told in the order
    // they were added.
    void addListener(EditorSessionListener& listener);

    void beginStep() override;
    void endStep() override;
    // True while a command is still under way (an import turning the event loop holds one open).
    bool stepOpen() const { return m_stepDepth > 0; }

    // A drag that paints (attributes, or cells with a tile) is one step, from its first painting event
    // to the release. Beginning again while the stroke is open, or ending when none is, does nothing.
    void beginStroke();
    void endStroke();

    // Undo and redo of the document, ending a stroke first. False when there is no step to take, or a
    // command still running holds on to the document as it is.
    bool undo() { return stepThroughHistory(true); }
    bool redo() { return stepThroughHistory(false); }
    // For a new or newly read document: the steps of the old one are forgotten.
    void startFreshHistory();

    // Keeps recovery copies of unsaved work in folder (see RecoveryKeeper); without this nothing is kept.
    void keepRecoveryCopies(const QString& folder);
    RecoveryKeeper* recovery() { return m_recovery.get(); }
    // After anything that may have changed the document or its modified flag, a save included; the
    // listeners hear fileStateChecked.
    void recoveryCheck();

private:
    bool stepThroughHistory(bool back);
    void takeStepBefore();
    void tellDocumentChanged();

    EditorState m_state;
    EditHistory m_history;
    int m_stepDepth = 0;
    std::optional<DocumentContent> m_stepBefore;
    TerrainSelection m_selectionBefore;
    bool m_strokeOpen = false;
    std::vector<EditorSessionListener*> m_listeners;
    // Last, so it is gone before the state its snapshots read.
    std::unique_ptr<RecoveryKeeper> m_recovery;
};

} // namespace kp
