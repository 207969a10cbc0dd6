#include "pixel_edit/pixel_edit_mode.h"

#include "document/compaction.h"

#include <QCoreApplication>

#include <algorithm>

namespace kp {

void PixelEditMode::editClicked(bool checked, EditedLayer layer) {
    KpDocument& doc = m_target.doc;
    if (doc.terrains.empty()) {
        m_prompts.beep();
        m_window.uncheckEdit();
        return;
    }
    if (!checked || m_target.editing)
        return;
    PixelEditState& p = m_target.pixels;
    TerrainSelection& terrains = m_target.terrains;
    terrains.current = std::clamp(terrains.current, 0, doc.terrainCount() - 1);
    p.terrain = terrains.current;
    p.layer = layer;
    p.history.clear();
    p.selection.drop();
    if (!drawLayerIntoBuffer(p.buffer, doc, p.terrain, p.layer)) {
        // No memory for the picture: the mode stays off.
        m_prompts.beep();
        m_window.uncheckEdit();
        return;
    }
    m_target.editing = true;
    m_window.showEditing(true);
    m_host.redrawCanvas();
}

void PixelEditMode::apply() {
    if (!m_target.editing)
        return;
    PixelEditState& p = m_target.pixels;
    // A floating patch is put down first, a stroke like any other.
    if (p.selection.floating() && !p.filling) {
        p.history.beginStroke(p.buffer);
        p.selection.place(p.buffer);
        p.history.endStroke();
    }
    const DocumentStep step(m_steps);
    const FoldBackResult result = foldBackBuffer(m_target.doc, p.terrain, p.layer, p.buffer);
    if (!result.applied) {
        // Nothing is lost: the mode stays on with the drawing as it is.
        m_prompts.tell(
            QCoreApplication::translate("kp::PixelEditMode",
                                        "This drawing would need %1 tiles, but a KP file holds at "
                                        "most %2. Erase or repaint some cells alike, then apply again.")
                .arg(result.tilesNeeded)
                .arg(kMaxTileCount),
            QCoreApplication::translate("kp::PixelEditMode", "Apply changes"), PromptIcon::Warning);
        return;
    }
    leave();
    // Apply counts as a change even when the picture folds back to what it was.
    m_steps.markModified();
}

void PixelEditMode::cancel() {
    if (!m_target.editing)
        return;
    const PromptMessage question{
        QCoreApplication::translate("kp::PixelEditMode", "Are you sure to discard changes?"), QString(),
        PromptIcon::None, PromptButtons::OkCancel};
    if (m_prompts.ask(question) != PromptAnswer::Ok)
        return;
    leave();
    const DocumentStep step(m_steps);
    compactTileBank(m_target.doc.tiles, m_target.doc.terrains);
}

void PixelEditMode::leave() {
    m_target.editing = false;
    m_window.showEditing(false);
    PixelEditState& p = m_target.pixels;
    // A fill waiting in the event loop stops before it touches the picture again.
    ++p.period;
    p.history.clear();
    p.selection.drop();
    p.buffer.release();
}

bool PixelEditMode::stepThroughStrokes(bool back) {
    PixelEditState& p = m_target.pixels;
    // A fill under way keeps painting into the picture: it is not taken back half done.
    if (!m_target.editing || p.filling)
        return false;
    // Undo takes back a floating patch before any stroke: the paste was the last thing done.
    if (back && p.selection.floating()) {
        p.selection.drop();
        m_host.redrawCanvas();
        return true;
    }
    // The selection may no longer lie over what it selected.
    const bool selected = !p.selection.empty();
    p.selection.drop();
    if (!(back ? p.history.undo(p.buffer) : p.history.redo(p.buffer))) {
        if (selected)
            m_host.redrawCanvas();
        return false;
    }
    m_host.redrawCanvas();
    return true;
}

} // namespace kp
