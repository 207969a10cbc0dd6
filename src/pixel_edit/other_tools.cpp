// Line, Get color and flood fill, and the one instance of every tool.

#include "pixel_edit/tools.h"
#include "tile_painter/tile_painter.h"

namespace kp {

// The figure stays in canvas coordinates and is only a preview: the buffer is not touched until
// release. Both ends start at the pointer, so move has only to shift the far one.
void LineTool::press(ToolContext& context, const ToolEvent& event) const {
    LineFigure& line = context.figures.lnDraw;
    line.from = line.to = event.canvas;
    line.colour = context.drawColour;
    line.visible = true;
    context.figuresChanged = true;
}

void LineTool::move(ToolContext& context, const ToolEvent& event) const {
    context.figures.lnDraw.to = event.canvas;
    context.figuresChanged = true;
}

// Relies on press having set line.from. The near end comes from the figure and the far end from
// this event, so a release without a move before it still ends at the pointer.
void LineTool::release(ToolContext& context, const ToolEvent& event) const {
    LineFigure& line = context.figures.lnDraw;
    line.visible = false;
    context.figuresChanged = true;
    context.buffer.drawLine(context.bufferPoint(line.from), context.bufferPoint(event.canvas),
                            context.penWidth, context.drawColour);
    context.redraw = true;
}

void GetColorTool::move(ToolContext& context, const ToolEvent& event) const {
    const QPoint at = context.bufferPoint(event.canvas);
    // Right of or below the picture counts as white.
    const QRgb colour = context.buffer.contains(at) ? context.buffer.pixel(at) : qRgb(255, 255, 255);
    // The two bits are tested separately, so with both buttons held one event picks both colours.
    if (event.buttons & 1)
        context.pickedDraw = colour;
    if (event.buttons & 2)
        context.pickedSecondary = colour;
}

// Only records where to fill; the filling itself is not done here.
void FloodFillTool::press(ToolContext& context, const ToolEvent& event) const {
    context.fillAt = context.bufferPoint(event.canvas);
}

const DrawingTool& drawingTool(ToolKind kind) {
    static const GetColorTool getColor;
    static const PencilTool pencil;
    static const BrushTool brush;
    static const EraserTool eraser;
    static const LineTool line;
    static const RectangleTool rectangle;
    static const OvalTool oval;
    static const FloodFillTool floodFill;
    static const DrawingTool selectPixels; // the selection is PixelSelectionTool's work
    // Indexed by the value of ToolKind, so the order here must match the enum and kToolCount must
    // grow with it. One const instance of each tool is enough because the tools keep their
    // changing state in ToolContext.
    static const DrawingTool* const tools[kToolCount] = {&getColor,  &pencil, &brush,     &eraser,      &line,
                                                         &rectangle, &oval,   &floodFill, &selectPixels};
    return *tools[int(kind)];
}

void hoverPreview(ToolKind kind, LineFigure& dot, QPoint canvas, int penWidth, QRgb drawColour) {
    dot.visible = kind == ToolKind::Brush || kind == ToolKind::Line || kind == ToolKind::Eraser;
    // The other fields keep their old values while the dot is hidden.
    if (!dot.visible)
        return;
    // Both ends coincide, so the line shows as a dot, one thicker than the pen: a pen width of 3
    // gives 4.
    dot.from = dot.to = canvas;
    dot.thickness = penWidth + 1;
    dot.colour = kind == ToolKind::Eraser ? kEmptyColor : drawColour;
}

} // namespace kp
