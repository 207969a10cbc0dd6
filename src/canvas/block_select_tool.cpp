/*
 * Turns each pointer event into a cell through the host's mapping and hands it on unclamped, since
 * BlockSelection does the clamping.
 */
#include "canvas/block_select_tool.h"

namespace kp {

BlockSelection& BlockSelectTool::fitted() {
    // Asked anew at each event: a terrain of another size appearing during a drag empties the mask
    // and ends the band.
    m_selection.fitTo(m_host.terrain());
    return m_selection;
}

void BlockSelectTool::press(const CanvasMouseEvent& event) {
    const QPoint cell = m_host.mapping().cellAt(event.pos);
    fitted().press(event.buttons, cell.x(), cell.y());
}

void BlockSelectTool::drag(const CanvasMouseEvent& event) {
    const QPoint cell = m_host.mapping().cellAt(event.pos);
    if (fitted().drag(event.buttons, cell.x(), cell.y()))
        m_host.redrawCanvas();
}

bool BlockSelectTool::release(const CanvasMouseEvent& event) {
    const QPoint cell = m_host.mapping().cellAt(event.pos);
    fitted().release(event.buttons, cell.x(), cell.y());
    return true;
}

} // namespace kp
