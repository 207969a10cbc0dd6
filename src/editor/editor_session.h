#pragma once

#include "document/document_change.h"
#include "document/document_step.h"
#include "document/edit_history.h"
#include "editor/editor_state.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kp {

class RecoveryKeeper;

// Whoever shows something of the editor's state: told once after every step, undo, redo, new document
// and change of the terrain selection, with what changed, however deeply steps nested.
class EditorSessionListener {
public:
    virtual ~EditorSessionListener() = default;
    virtual void documentChanged(const DocumentChange& change) = 0;
};

// The editor without its window: the state, the undo history with the step scope every command that
// changes the document runs in, the file's unsaved state and the recovery copies that follow it.
//
// Outside the session the state is read-only (state()). The commands and tools it is handed to change
// it through work(): the document only inside a step (DocumentStep, or a stroke), the rest (the view,
// the cell selection, pixel editing) whenever they like, telling the session where the views must follow.
class EditorSession final : public StepScope {
public:
    EditorSession();
    ~EditorSession() override;
    EditorSession(const EditorSession&) = delete;
    EditorSession& operator=(const EditorSession&) = delete;

    const EditorState& state() const { return m_state; }
    EditorState& work() { return m_state; }
    const EditHistory& history() const { return m_history; }
    // The listener must outlive the session or stay silent once gone; listeners are told in the order
    // they were added.
    void addListener(EditorSessionListener& listener);

    void beginStep() override;
    void endStep() override;
    void markModified() override;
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

    // A document read, made empty or brought back replaces the old one: the old history goes first (so
    // its versions are gone before fill reads a big file into the document), the new one starts afresh
    // with the document as saved (or, brought back, as unsaved), and the terrain type is settled on one of
    // the selector's four.
    void replaceDocument(const std::function<void(KpDocument&, TerrainSelection&)>& fill, bool saved = true);
    // For a new or newly read document: the steps of the old one are forgotten.
    void startFreshHistory();
    // The document was just written to its file: the history's position is the saved one.
    void markSaved();
    // Unsaved changes: the history stands elsewhere than at the last open or save, or an edit counted as
    // a change without changing anything.
    bool modified() const { return !m_history.atSaved(); }

    // The terrain list's selection, which is no step of its own (browsing the list changes nothing).
    void selectTerrains(TerrainSelection selection);
    // Something the views show besides the document changed; they hear it as a change of its own.
    void tell(const DocumentChange& change);

    // Keeps recovery copies of unsaved work in folder (see RecoveryKeeper); without this nothing is kept.
    void keepRecoveryCopies(const QString& folder);
    RecoveryKeeper* recovery() { return m_recovery.get(); }

private:
    bool stepThroughHistory(bool back);
    void takeStepBefore();
    // The document's modified flag shows the history's answer; a change of it is part of the news.
    void settle(DocumentChange& change, bool wasModified);

    EditorState m_state;
    EditHistory m_history;
    int m_stepDepth = 0;
    std::optional<DocumentContent> m_stepBefore;
    TerrainSelection m_selectionBefore;
    bool m_markedInStep = false;
    bool m_strokeOpen = false;
    std::vector<EditorSessionListener*> m_listeners;
    // Last, so it is gone before the state its snapshots read.
    std::unique_ptr<RecoveryKeeper> m_recovery;
};

} // namespace kp
