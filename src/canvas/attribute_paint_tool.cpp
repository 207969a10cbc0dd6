#include "canvas/attribute_paint_tool.h"

#include "canvas/attribute_editing.h"

namespace kp {

void AttributePaintTool::drag(const CanvasMouseEvent& event) {
    Terrain* terrain = m_host.terrain();
    if (!terrain)
        return;
    m_showLayer();
    const QPoint cell = m_host.mapping().cellAt(event.pos);
    paintAttribute(*terrain, cell, event.buttons, m_chosen);
    m_host.redrawCanvas();
    // Painting a cell with the value it has still counts as a change of the file.
    m_steps.markModified();
}

} // namespace kp
