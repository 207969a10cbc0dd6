// Pencil, brush and eraser: each move draws a segment from the pen position to the pointer.

#include "pixel_edit/drawing_tool.h"
#include "pixel_edit/tools.h"
#include "tile_painter/tile_painter.h"

namespace kp {

// The segment starts at penPosition, which must already hold the last buffer point. Storing the
// new point only after drawing joins each segment to the next, so a fast stroke has no gaps.
void FreehandTool::move(ToolContext& context, const ToolEvent& event) const {
    const QPoint to = context.bufferPoint(event.canvas);
    drawSegment(context, context.penPosition, to);
    context.penPosition = to;
    context.redraw = true;
}

// Marks one pixel at once, so a click without a move still draws.
void PencilTool::press(ToolContext& context, const ToolEvent&) const {
    context.buffer.setPixel(context.penPosition, context.drawColour);
}

void PencilTool::drawSegment(ToolContext& context, QPoint from, QPoint to) const {
    context.buffer.drawLine(from, to, 1, context.drawColour);
}

void BrushTool::drawSegment(ToolContext& context, QPoint from, QPoint to) const {
    context.buffer.drawLine(from, to, context.penWidth, context.drawColour);
}

// Erasing is drawing in kEmptyColor; foldBackBuffer empties a cell only when its whole block has
// that colour.
void EraserTool::drawSegment(ToolContext& context, QPoint from, QPoint to) const {
    context.buffer.drawLine(from, to, context.penWidth, kEmptyColor);
}

} // namespace kp
