#pragma once

#include "canvas/canvas_tool_host.h"
#include "canvas/mouse_dispatch.h"
#include "pixel_edit/drawing_tool.h"
#include "pixel_edit/pixel_edit_host.h"

namespace kp {

// The canvas's pointer while pixels are edited: the chosen drawing tool gets every press, drag and
// release, each press and the drag after it one stroke of the picture's history, and carries out
// what the tool asked for (a colour picked, a flood fill, a redraw). The hover dot shows in every mode.
class PixelEditTool {
public:
    PixelEditTool(PixelEditTarget target, const CanvasToolHost& host, const PixelEditHost& window)
        : m_target(target), m_host(host), m_window(window) {}

    // The press position in terrain-picture pixels becomes the pen position.
    void setDrawingPosition(QPointF pos);
    void press(const CanvasMouseEvent& event);
    void drag(const CanvasMouseEvent& event);
    // True when the canvas must be composed again.
    bool release(const CanvasMouseEvent& event);
    // Moves with no button held, in every mode.
    void hover(const CanvasMouseEvent& event);

    // Fills the area of one colour around buffer point start, showing it spread and letting the event
    // loop run; the canvas takes no input until it ends. The whole fill is one stroke.
    void fill(QPoint start, QRgb colour);

private:
    using ToolStep = void (DrawingTool::*)(ToolContext&, const ToolEvent&) const;

    QRgb drawColour() const;
    QPoint toolPoint(QPointF canvas) const;
    // Hands the event to the chosen drawing tool with the settings of the moment, then carries out what
    // it asked for; true when it asked for the canvas to be composed again.
    bool useTool(ToolStep step, const CanvasMouseEvent& event, bool redraw);
    void finish(ToolContext& context, bool redraw);
    void showFillProgress(const QRect& changed);

    PixelEditTarget m_target;
    const CanvasToolHost& m_host;
    const PixelEditHost& m_window;
};

} // namespace kp
