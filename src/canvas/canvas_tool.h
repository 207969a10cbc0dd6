#pragma once

#include "canvas/mouse_dispatch.h"
#include "document/terrain_transform.h"

#include <QPointF>
#include <QString>
#include <Qt>

#include <optional>

namespace kp {

// The keys the window hands to the canvas's tool before doing anything of its own with them.
enum class CanvasKey { Copy, Cut, Paste, SelectAll, Delete, Escape, Transform };

struct CanvasKeyEvent {
    CanvasKey key = CanvasKey::Escape;
    CellTransform transform = CellTransform::FlipHorizontal; // for Transform
    std::optional<QPointF> pointer;                           // canvas pixels, while over the canvas
};

// One way the pointer works on the canvas. The tools (CanvasTools) make one of them the active tool for
// the state of the moment and hand it the pointer and the keys; a new tool is a class of its own plus
// one registration there. Every call has a default, so a tool says only what it does.
class CanvasTool {
public:
    virtual ~CanvasTool() = default;

    // The tool becomes the active one, or stops being it.
    virtual void activate() {}
    virtual void deactivate() {}

    virtual void press(const CanvasMouseEvent&) {}
    virtual void drag(const CanvasMouseEvent&) {}
    // True when the canvas must be composed again.
    virtual bool release(const CanvasMouseEvent&) { return false; }
    // Moves with no button held.
    virtual void hover(const CanvasMouseEvent&) {}
    // True when the tool took the key; the window's own command runs otherwise.
    virtual bool key(const CanvasKeyEvent&) { return false; }

    // A drag with this tool changes the document: one step from its first painting event to the release.
    virtual bool paints() const { return false; }
    // The pointer's shape over the canvas; nothing leaves the usual arrow.
    virtual std::optional<Qt::CursorShape> cursor() const { return std::nullopt; }
    // What the status bar adds to its text while the tool is active.
    virtual QString statusText() const { return {}; }
};

} // namespace kp
