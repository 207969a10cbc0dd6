#pragma once

#include "canvas/block_selection.h"
#include "canvas/canvas_tool.h"
#include "canvas/canvas_tool_host.h"

namespace kp {

// Block mode's pointer on the canvas: press, drag and release change the cell selection with its chosen
// tool, the selection fitted to the current terrain first.
class BlockSelectTool : public CanvasTool {
public:
    BlockSelectTool(BlockSelection& selection, const CanvasToolHost& host)
        : m_selection(selection), m_host(host) {}

    void press(const CanvasMouseEvent& event) override;
    // Redraws the canvas when the selection shows differently.
    void drag(const CanvasMouseEvent& event) override;
    bool release(const CanvasMouseEvent& event) override;

protected:
    BlockSelection& fitted();

    BlockSelection& m_selection;
    const CanvasToolHost& m_host;
};

} // namespace kp
