#include "canvas/attribute_paint_tool.h"

#include "canvas/attribute_editing.h"

namespace kp {

void AttributePaintTool::paint(const CanvasMouseEvent& event) {
    Terrain* terrain = m_host.terrain();
    if (!terrain)
        return;
    m_showLayer();
    const QPoint cell = m_host.mapping().cellAt(event.pos);
    paintAttribute(*terrain, cell, event.buttons, m_chosen);
    m_host.redrawCanvas();
    m_modified = true;
}

} // namespace kp
