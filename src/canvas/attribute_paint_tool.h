#pragma once

#include "canvas/canvas_tool_host.h"
#include "canvas/mouse_dispatch.h"

#include <functional>

namespace kp {

// Attribute mode's pointer on the canvas: each press and drag paints the cell under it (see
// paintAttribute) with the chosen value, after turning the attribute layer on so the paint is seen.
class AttributePaintTool {
public:
    // chosen: the value the left button paints; modified: the document's flag; showLayer: turns the
    // attribute layer on where it is off.
    AttributePaintTool(const int& chosen, bool& modified, std::function<void()> showLayer,
                       const CanvasToolHost& host)
        : m_chosen(chosen), m_modified(modified), m_showLayer(std::move(showLayer)), m_host(host) {}

    void paint(const CanvasMouseEvent& event);

private:
    const int& m_chosen;
    bool& m_modified;
    std::function<void()> m_showLayer;
    const CanvasToolHost& m_host;
};

} // namespace kp
