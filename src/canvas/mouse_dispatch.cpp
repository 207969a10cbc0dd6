#include "canvas/mouse_dispatch.h"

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

namespace {

struct Dispatch {
    EditMode mode;
    bool pixelEditing;
    bool terrainListEmpty;
    CanvasMapping map;
    CanvasMouseHandler& handler;
    const std::function<void()>& redraw;

    bool blockTools() const { return mode == EditMode::Block && !terrainListEmpty; }

    void press(const CanvasMouseEvent& event) const {
        handler.setDrawingPosition(QPointF(map.pixelAt(event.pos.toPoint())));
        if (pixelEditing)
            handler.pixelEditPress(event);
        else if (blockTools())
            handler.blockPress(event);
        redraw();

        CanvasMouseEvent asMove = event;
        asMove.kind = MouseEventKind::Move;
        move(asMove);
    }

    void move(const CanvasMouseEvent& event) const {
        if (event.buttons == 0) {
            handler.hoverPreview(event);
            return;
        }
        if (terrainListEmpty)
            return;
        if (mode == EditMode::Attribute)
            handler.attributePaint(event);
        else if (pixelEditing)
            handler.pixelEditDrag(event);
        else if (mode == EditMode::Block)
            handler.blockDrag(event);
    }

    void release(const CanvasMouseEvent& event) const {
        if (pixelEditing) {
            if (!handler.pixelEditRelease(event))
                return;
        } else if (blockTools()) {
            handler.blockRelease(event);
        } else {
            return;
        }
        redraw();
    }
};

} // namespace

void dispatchCanvasMouse(const CanvasMouseEvent& event, EditMode mode, bool pixelEditing,
                         bool terrainListEmpty, const CanvasMapping& map, CanvasMouseHandler& handler,
                         const std::function<void()>& redraw) {
    const Dispatch dispatch{mode, pixelEditing, terrainListEmpty, map, handler, redraw};
    switch (event.kind) {
    case MouseEventKind::Press:
        dispatch.press(event);
        break;
    case MouseEventKind::Move:
        dispatch.move(event);
        break;
    case MouseEventKind::Release:
        dispatch.release(event);
        break;
    }
}

} // namespace kp
