#pragma once

#include "canvas/canvas_tool_host.h"
#include "canvas/canvas_tool.h"
#include "pixel_edit/drawing_tool.h"
#include "pixel_edit/pixel_edit_host.h"

namespace kp {

// The canvas's pointer while pixels are edited: the chosen drawing tool gets every press, drag and
// release, each press and the drag after it one stroke of the picture's history, and carries out
// what the tool asked for (a colour picked, a flood fill, a redraw). The hover dot shows in every mode.
// While pixels are edited the keys are the pixel selection's (keys).
class PixelEditTool : public CanvasTool {
public:
    PixelEditTool(PixelEditTarget target, const CanvasToolHost& host, const PixelEditHost& window,
                  CanvasTool& keys)
        : m_target(target), m_host(host), m_window(window), m_keys(keys) {}

    // The press position in terrain-picture pixels becomes the pen position first.
    void press(const CanvasMouseEvent& event) override;
    void drag(const CanvasMouseEvent& event) override;
    // True when the canvas must be composed again.
    bool release(const CanvasMouseEvent& event) override;
    // Moves with no button held, in every mode.
    void hover(const CanvasMouseEvent& event) override;
    bool key(const CanvasKeyEvent& event) override { return m_keys.key(event); }
    std::optional<Qt::CursorShape> cursor() const override { return Qt::UpArrowCursor; }

    // Fills the area of one colour around buffer point start, showing it spread and letting the event
    // loop run; the canvas takes no input until it ends. The whole fill is one stroke.
    void FillPix(QPoint start, QRgb colour);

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
    CanvasTool& m_keys;
};

} // namespace kp
