#pragma once

#include "canvas/canvas_tool_host.h"
#include "canvas/canvas_tool.h"
#include "document/document_step.h"

#include <functional>

namespace kp {

// Attribute mode's pointer on the canvas: each press and drag paints the cell under it (see
// paintAttribute) with the chosen value, after turning the attribute layer on so the paint is seen.
class AttributePaintTool : public CanvasTool {
public:
    // chosen: the value the left button paints; steps: where the stroke it paints in is gathered;
    // showLayer: turns the attribute layer on where it is off.
    AttributePaintTool(const int& chosen, StepScope& steps, std::function<void()> showLayer,
                       const CanvasToolHost& host)
        : m_chosen(chosen), m_steps(steps), m_showLayer(std::move(showLayer)), m_host(host) {}

    // A press paints as the move the canvas makes of it.
    void drag(const CanvasMouseEvent& event) override;
    bool paints() const override { return true; }

private:
    const int& m_chosen;
    StepScope& m_steps;
    std::function<void()> m_showLayer;
    const CanvasToolHost& m_host;
};

} // namespace kp
