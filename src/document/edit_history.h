#pragma once

#include "document/kp_document.h"

#include <cstddef>
#include <deque>
#include <optional>

namespace kp {

// What a version of the document holds besides where it is stored and whether it was saved.
struct DocumentContent {
    std::int32_t terrainType = kHighland;
    BitmapInfo bitmapInfo;
    TileBank tiles;
    std::vector<Terrain> terrains;

    static DocumentContent of(const KpDocument& doc);
    // Puts this content into doc, leaving its path and flags as they are.
    void putInto(KpDocument& doc) const;
    friend bool operator==(const DocumentContent&, const DocumentContent&);
};

// The undo and redo history of the document: each step keeps the document as it was before and after
// one user action. The versions share every layer and tile chunk that the action left alone, so a step
// costs the memory of what it changed. The oldest steps go first once there are more than maxSteps or
// the changed pieces of all steps together pass maxBytes.
class EditHistory {
public:
    struct Limits {
        std::size_t maxSteps = 100;
        std::size_t maxBytes = std::size_t(256) << 20;
    };

    EditHistory() = default;
    explicit EditHistory(Limits limits) : m_limits(limits) {}

    // Forgets every step.
    void clear();
    // Records the action that took the document from before to doc, with the terrain selection before
    // and after it, dropping the steps that could have been redone. Nothing is recorded when the action
    // changed nothing. Pieces of doc that the action copied but did not change are shared with before
    // again, so they cost nothing. Returns whether a step was recorded.
    bool record(const DocumentContent& before, TerrainSelection selectionBefore, KpDocument& doc,
                TerrainSelection selectionAfter);

    bool canUndo() const { return m_next > 0; }
    bool canRedo() const { return m_next < m_steps.size(); }
    // Put the document as it was before the last step done (or after the next step undone) and return
    // the terrain selection that goes with it; nothing when there is no such step. The path stays.
    std::optional<TerrainSelection> undo(KpDocument& doc);
    std::optional<TerrainSelection> redo(KpDocument& doc);

    // Unsaved work is a fact of the history: the document is as it was saved (or read) exactly when the
    // history stands where it stood then. A saved version whose step was dropped, or that lies on a branch
    // of redone steps cut off by a new step, can no longer be reached.
    void markSaved() { m_saved = m_next; }
    // For the few edits that count as changes though they change nothing, and a document brought back
    // from a crash: no position of the history is the saved one any more.
    void forgetSaved() { m_saved.reset(); }
    bool atSaved() const { return m_saved == m_next; }

    std::size_t stepCount() const { return m_steps.size(); }
    // The bytes of the pieces the kept steps changed.
    std::size_t bytes() const { return m_bytes; }

private:
    struct Step {
        DocumentContent before;
        DocumentContent after;
        TerrainSelection selectionBefore;
        TerrainSelection selectionAfter;
        std::size_t bytes = 0;
    };

    void dropOldest();

    Limits m_limits;
    std::deque<Step> m_steps;
    std::size_t m_next = 0; // steps before this index are done, the rest undone
    std::optional<std::size_t> m_saved = 0;
    std::size_t m_bytes = 0;
};

} // namespace kp
