/*
 * Keeps undo steps as pairs of whole document versions, which stay small because versions share
 * the blocks that did not change. m_next is the number of steps applied: undo takes the entry
 * below it, redo the entry at it, and record discards everything from it on before appending.
 * m_saved is a position on the same scale, or empty once that position has been lost. m_bytes must
 * stay the sum of the steps' bytes, so each removal subtracts its share.
 */
#include "document/edit_history.h"

#include <unordered_set>

namespace kp {

namespace {

template <typename F> void forEachBlock(const DocumentContent& content, F&& f) {
    content.tiles.forEachBlock(f);
    for (const Terrain& t : content.terrains) {
        f(t.ground.block(), t.ground.blockBytes());
        f(t.top.block(), t.top.blockBytes());
        f(t.attributes.block(), t.attributes.blockBytes());
    }
}

// The bytes of the pieces in after that before does not have: what the step between them made.
std::size_t changedBytes(const DocumentContent& before, const DocumentContent& after) {
    std::unordered_set<const void*> old;
    forEachBlock(before, [&old](const void* block, std::size_t) { old.insert(block); });
    // The fixed part gives weight even to a step that made no new blocks, such as removing a
    // terrain.
    std::size_t bytes = sizeof(DocumentContent) + after.terrains.size() * sizeof(Terrain);
    forEachBlock(after, [&](const void* block, std::size_t size) {
        if (block && !old.contains(block))
            bytes += size;
    });
    return bytes;
}

// Commands may copy a layer or a chunk on the way without changing it in the end; sharing it again
// keeps the step as small as what really changed. Terrains are matched by position, which is where
// every command that changes cells leaves them.
void shareUnchanged(DocumentContent& after, const DocumentContent& before, KpDocument& doc) {
    after.tiles.shareIfEqual(before.tiles);
    // The live document takes the shared blocks too; otherwise it would keep its own equal copies.
    doc.tiles = after.tiles;
    const std::size_t n = std::min(after.terrains.size(), before.terrains.size());
    for (std::size_t i = 0; i < n; ++i) {
        Terrain& t = after.terrains[i];
        const Terrain& b = before.terrains[i];
        t.ground.shareIfEqual(b.ground);
        t.top.shareIfEqual(b.top);
        t.attributes.shareIfEqual(b.attributes);
        doc.terrains[i] = t;
    }
}

} // namespace

DocumentContent DocumentContent::of(const KpDocument& doc) {
    return {doc.terrainType, doc.bitmapInfo, doc.tiles, doc.terrains};
}

void DocumentContent::putInto(KpDocument& doc) const {
    doc.terrainType = terrainType;
    doc.bitmapInfo = bitmapInfo;
    doc.tiles = tiles;
    doc.terrains = terrains;
}

bool operator==(const DocumentContent& a, const DocumentContent& b) {
    return a.terrainType == b.terrainType && a.bitmapInfo == b.bitmapInfo && a.terrains == b.terrains &&
           a.tiles == b.tiles;
}

void EditHistory::clear() {
    m_steps.clear();
    m_next = 0;
    m_bytes = 0;
    m_saved = 0;
}

bool EditHistory::record(const DocumentContent& before, TerrainSelection selectionBefore, KpDocument& doc,
                         TerrainSelection selectionAfter) {
    DocumentContent after = DocumentContent::of(doc);
    // Compared by value, so a step that ends where it began adds no entry and leaves the redo
    // steps in place.
    if (after == before)
        return false;
    shareUnchanged(after, before, doc);
    // With m_next at 2 and the saved state at 4, the steps leading there are about to be
    // discarded. This must come before m_next changes.
    if (m_saved && *m_saved > m_next)
        m_saved.reset();
    while (m_steps.size() > m_next) {
        m_bytes -= m_steps.back().bytes;
        m_steps.pop_back();
    }
    // Measured after shareUnchanged, so copies that ended up equal are not charged to the step.
    const std::size_t bytes = changedBytes(before, after);
    m_steps.push_back({before, std::move(after), selectionBefore, selectionAfter, bytes});
    m_bytes += bytes;
    m_next = m_steps.size();
    // A step larger than maxBytes on its own empties the history, itself included, and the result
    // is still true.
    while (m_steps.size() > m_limits.maxSteps || (m_bytes > m_limits.maxBytes && !m_steps.empty()))
        dropOldest();
    return true;
}

void EditHistory::dropOldest() {
    m_bytes -= m_steps.front().bytes;
    m_steps.pop_front();
    if (m_next > 0)
        --m_next;
    // Positions move down with the front step gone: 3 becomes 2, while 0, the state before that
    // step, can no longer be reached.
    if (m_saved)
        m_saved = *m_saved > 0 ? std::optional<std::size_t>(*m_saved - 1) : std::nullopt;
}

std::optional<TerrainSelection> EditHistory::undo(KpDocument& doc) {
    if (!canUndo())
        return std::nullopt;
    // With three steps applied, m_next drops to 2 and m_steps[2].before is restored; redo reads
    // that same entry and returns to 3.
    const Step& step = m_steps[--m_next];
    step.before.putInto(doc);
    return step.selectionBefore;
}

std::optional<TerrainSelection> EditHistory::redo(KpDocument& doc) {
    if (!canRedo())
        return std::nullopt;
    const Step& step = m_steps[m_next++];
    step.after.putInto(doc);
    return step.selectionAfter;
}

} // namespace kp
