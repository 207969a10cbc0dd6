/*
 * Turns Qt buttons into the tools' sum and routes each canvas event to the active tool or to
 * hover, redrawing as needed.
 */
#include "canvas/mouse_dispatch.h"

#include "canvas/canvas_tool.h"

namespace kp {

int canvasButtons(Qt::MouseButtons buttons) {
    int result = 0;
    if (buttons & Qt::LeftButton)
        result += kLeftButton;
    if (buttons & Qt::RightButton)
        result += kRightButton;
    if (buttons & Qt::MiddleButton)
        result += kMiddleButton;
    return result;
}

void dispatchCanvasMouse(const CanvasMouseEvent& event, CanvasTool* tool, CanvasTool& hover,
                         const std::function<void()>& redraw) {
    switch (event.kind) {
    case MouseEventKind::Press: {
        if (tool)
            tool->press(event);
        // Runs after press() so that it shows what the press changed, and also when no tool is
        // active.
        redraw();
        // The copy keeps the pressed button, so it reaches drag() and not hover(); a Move
        // dispatches nothing further, which ends the recursion.
        CanvasMouseEvent asMove = event;
        asMove.kind = MouseEventKind::Move;
        dispatchCanvasMouse(asMove, tool, hover, redraw);
        break;
    }
    case MouseEventKind::Move:
        if (event.buttons == 0)
            hover.hover(event);
        else if (tool)
            tool->drag(event);
        break;
    case MouseEventKind::Release:
        if (tool && tool->release(event))
            redraw();
        break;
    }
}

} // namespace kp
