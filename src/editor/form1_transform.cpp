// Flips, turns and the terrain's size in the main window: the keys and buttons, and the views that
// follow. The work is in src/clipboard (block_transform.h) and src/terrain_list (terrain_size_command.h).

#include "canvas/canvas_view.h"
#include "clipboard/block_transform.h"
#include "editor/canvas_tools.h"
#include "editor/file_commands.h"
#include "editor/form1.h"
#include "terrain_list/terrain_size_command.h"

namespace kp {

void Form1::buildTransformShortcuts() {
    const std::pair<QKeySequence, CellTransform> keys[] = {
        {QKeySequence(Qt::Key_X), CellTransform::FlipHorizontal},
        {QKeySequence(Qt::Key_Y), CellTransform::FlipVertical},
        {QKeySequence(Qt::Key_Z), CellTransform::RotateClockwise},
        {QKeySequence(Qt::SHIFT | Qt::Key_Z), CellTransform::RotateCounterClockwise},
    };
    for (const auto& [sequence, transform] : keys)
        addWindowShortcut(sequence, [this, t = transform] { onTransformCells(t); });
    addWindowShortcut(QKeySequence(Qt::CTRL | Qt::Key_R), [this] { onTerrainSize(); });
}

void Form1::onTransformCells(CellTransform transform) {
    // While pixels are edited the keys turn the pixel selection, when there is one.
    if (m_state.pixelEditing) {
        m_tools->pixelSelection().transform(transform);
        return;
    }
    if (m_state.editMode != EditMode::Block)
        return;
    const BlockTransformResult result = transformInBlockMode(
        transform, m_tools->paste(), m_state.doc, m_state.selection, m_state.blocks, m_session, *m_prompts);
    if (result == BlockTransformResult::TerrainTransformed) {
        viewportUpdate();
        terrainListLayout();
        terrainListRedraw();
    }
    canvasRedraw();
}

void Form1::onTerrainSize() {
    if (!applyFirstGuard(m_state.pixelEditing, *m_prompts))
        return;
    bool resized = false;
    {
        const DocumentStep step(m_session);
        resized = runTerrainSize(m_state.doc, m_state.selection, *m_prompts);
    }
    if (!resized)
        return;
    fittedSelection();
    viewportUpdate();
    terrainListLayout();
    terrainListRedraw();
    canvasRedraw();
}

} // namespace kp
