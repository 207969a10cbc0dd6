#pragma once

#include <QPointF>
#include <Qt>

#include <functional>

namespace kp {

// Mouse buttons as the canvas tools count them; a move carries the sum of the buttons held.
constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;
constexpr int kMiddleButton = 4;

int canvasButtons(Qt::MouseButtons buttons);

enum class MouseEventKind { Press, Move, Release };

struct CanvasMouseEvent {
    MouseEventKind kind = MouseEventKind::Move;
    int buttons = 0; // press and release: the one button; move: the sum of those held
    bool shift = false;
    QPointF pos; // canvas pixels
};

class CanvasTool;

// Hands one canvas mouse event to the active tool (none: nothing takes the pointer) and redraws where
// the canvas's order says: a press, then the press once more as a move, which is how a single click
// paints an attribute or marks a cell; a release the tool says changed the picture. Moves with no
// button held go to hover, whatever tool is active: the drawing tools' dot shows in every mode.
void dispatchCanvasMouse(const CanvasMouseEvent& event, CanvasTool* tool, CanvasTool& hover,
                         const std::function<void()>& redraw);

} // namespace kp
