#pragma once

#include "canvas/canvas_mapping.h"
#include "canvas/view_state.h"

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

// The tools the canvas hands its mouse events to. Each branch does nothing until a tool takes it on.
class CanvasMouseHandler {
public:
    virtual ~CanvasMouseHandler() = default;

    // The press position in terrain-picture pixels (through the canvas mapping) becomes the pixel-edit
    // buffer's drawing position.
    virtual void setDrawingPosition(QPointF) {}

    virtual void pixelEditPress(const CanvasMouseEvent&) {}
    virtual void pixelEditDrag(const CanvasMouseEvent&) {}
    // True when the release changed something the canvas must show.
    virtual bool pixelEditRelease(const CanvasMouseEvent&) { return false; }

    virtual void blockPress(const CanvasMouseEvent&) {}
    virtual void blockDrag(const CanvasMouseEvent&) {}
    virtual void blockRelease(const CanvasMouseEvent&) {}

    virtual void attributePaint(const CanvasMouseEvent&) {}

    // Moves with no button held, in every mode.
    virtual void hoverPreview(const CanvasMouseEvent&) {}
};

// Hands one canvas mouse event to the tools in their fixed order and redraws where that order says.
// A press is afterwards handled once more as a move, which is how a single click paints an attribute
// or marks a cell.
void dispatchCanvasMouse(const CanvasMouseEvent& event, EditMode mode, bool pixelEditing,
                         bool terrainListEmpty, const CanvasMapping& map, CanvasMouseHandler& handler,
                         const std::function<void()>& redraw);

} // namespace kp
