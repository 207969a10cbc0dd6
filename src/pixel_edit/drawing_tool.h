#pragma once

#include "canvas/canvas_figures.h"
#include "pixel_edit/pixel_edit_buffer.h"

#include <QPoint>
#include <QPointF>
#include <QRgb>

#include <optional>

namespace kp {

// The nine tools of the "Edit terran" frame, in the order of their buttons. The pixel selection's
// presses go to PixelSelectionTool (pixel_selection_tool.h), which keeps the selection; as a drawing
// tool it draws nothing.
enum class ToolKind { GetColor, Pencil, Brush, Eraser, Line, Rectangle, Oval, FloodFill, SelectPixels };
constexpr int kToolCount = 9;

// What a tool sees of the editor: the picture, the figures over the canvas, the pen position, the
// colours and pen width at the moment of the event, and the scroll offset. The tool leaves its
// requests in the fields below; the caller carries them out.
struct ToolContext {
    PixelEditBuffer& buffer;
    CanvasFigures& figures;
    QPoint& penPosition; // buffer pixels
    QPoint& shapeAnchor; // canvas pixels: the press that started a rectangle or an oval
    QPoint offset;       // buffer pixel shown at the canvas origin
    QRgb drawColour;
    QRgb secondaryColour;
    int penWidth;
    bool fillShapes;

    bool redraw = false;              // the canvas must show the picture again
    bool figuresChanged = false;      // the canvas must repaint its figures
    std::optional<QRgb> pickedDraw{}; // Get color picked these buffer colours
    std::optional<QRgb> pickedSecondary{};
    std::optional<QPoint> fillAt{}; // a flood fill is to run at this buffer point

    QPoint bufferPoint(QPoint canvas) const { return canvas + offset; }
};

// One mouse event on the canvas: the buttons (press and release: the one button; move: the sum of those
// held; left 1, right 2, middle 4) and the pointer in whole canvas pixels.
struct ToolEvent {
    int buttons = 0;
    QPoint canvas;
};

// A drawing tool. Every press is followed by a move at the same point, as the canvas dispatches them.
class DrawingTool {
public:
    virtual ~DrawingTool() = default;
    virtual void press(ToolContext&, const ToolEvent&) const {}
    virtual void move(ToolContext&, const ToolEvent&) const {}
    virtual void release(ToolContext&, const ToolEvent&) const {}
};

// The one instance of each tool; tools keep no state of their own.
const DrawingTool& drawingTool(ToolKind kind);

// The dot that follows the pointer with no button held, in any mode: the brush and the line show the
// draw colour, the eraser the empty colour, every other tool hides it.
void hoverPreview(ToolKind kind, LineFigure& dot, QPoint canvas, int penWidth, QRgb drawColour);

} // namespace kp
