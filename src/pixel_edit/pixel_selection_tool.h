#pragma once

#include "canvas/canvas_tool_host.h"
#include "canvas/canvas_tool.h"
#include "document/terrain_transform.h"
#include "pixel_edit/pixel_edit_host.h"
#include "prompts/prompts.h"

#include <QPointF>
#include <QTimer>

#include <optional>

class QClipboard;
class QMimeData;

namespace kp {

// The pixel selection on the canvas while pixels are edited (PixelSelection does the work on the
// picture). A drag selects a rectangle, a drag inside it moves it (lifted, moved and put down again as
// one stroke), a click outside drops it. A pasted patch floats over the picture until a click places it:
// dragged inside it moves, and a click anywhere (with whatever tool) puts it down as one stroke.
// The keys: copy, cut, paste, delete, flip, turn and drop. Every change of the picture is one stroke of
// the pixel-edit history. Its figure is a dashed outline that moves along while a selection is shown.
class PixelSelectionTool : public CanvasTool {
public:
    // How often the outline moves along.
    static constexpr int kOutlineInterval = 200; // milliseconds

    PixelSelectionTool(PixelEditTarget target, Prompts& prompts, const CanvasToolHost& host,
                       const PixelEditHost& window);
    PixelSelectionTool(const PixelSelectionTool&) = delete;
    PixelSelectionTool& operator=(const PixelSelectionTool&) = delete;

    // Whether the canvas's pointer is this tool's: the pixel selection is the chosen tool, a patch
    // floats (whatever the tool, the next click places it), or a press this tool took is still held.
    bool takesPointer() const;
    void press(const CanvasMouseEvent& event) override;
    void drag(const CanvasMouseEvent& event) override;
    // Composes the canvas again itself where the picture changed.
    bool release(const CanvasMouseEvent& event) override;
    // The keys of pixel editing: copy, cut, paste (at the pointer), select all, delete, drop and the
    // flips and turns all act on the selection, even while a drawing tool is chosen.
    bool key(const CanvasKeyEvent& event) override;

    // Each key does nothing, returning false, without a selection (or, for paste, without pixels on
    // the clipboard) or while pixels are not edited or a flood fill runs; copy, cut and paste then beep,
    // or say why a picture on the clipboard was refused.
    // Ctrl+C: the selected pixels or the patch on the clipboard, as our pixels and as PNG.
    bool copy(QClipboard& clipboard);
    // Ctrl+X: copies, then empties the selection (one stroke) or drops the patch.
    bool cut(QClipboard& clipboard);
    // Ctrl+V: the clipboard's pixels float with their top-left corner under the pointer (canvas pixels),
    // or at the canvas's top-left without one; a patch floating before is put down first.
    bool paste(const QMimeData* data, std::optional<QPointF> pointer);
    // Delete: empties the selection (one stroke) or drops the patch.
    bool erase();
    // X, Y, Z and Shift+Z: a selection changes in the picture (one stroke), a patch alone.
    bool transform(CellTransform transform);
    // Esc: the selection goes, a patch is dropped without being placed.
    bool drop();
    // Ctrl+A: the whole picture is selected; a floating patch is put down first.
    bool selectAll();

    // Shows the selection as it is now, and runs the outline's timer only while there is one. The
    // canvas redraw calls it, so whatever else changed the selection is shown too.
    void showOutline();
    // For tests: whether the outline is moving along.
    bool outlineMoving() const { return m_ants.isActive(); }

private:
    enum class Drag { None, Selecting, Moving };

    bool ready() const;
    QPoint bufferPoint(QPointF canvas) const;
    QRgb empty() const;
    // Runs change as one stroke of the history; the canvas is composed again.
    template <class Change> void asStroke(Change change);
    // Puts a floating patch down as one stroke.
    void placePatch();
    // The canvas area the figure covers; the four edges of an area repainted.
    QRect figureArea() const;
    void repaintEdges(const QRect& area);
    // The timer's tick: the outline moves along one pixel.
    void stepOutline();

    PixelEditTarget m_target;
    Prompts& m_prompts;
    const CanvasToolHost& m_host;
    const PixelEditHost& m_window;
    QTimer m_ants;

    Drag m_drag = Drag::None;
    bool m_pressed = false;
    bool m_moved = false;  // the pointer moved since the press
    bool m_lifted = false; // this drag lifted a selection: its stroke is open until the release
    QPoint m_anchor;       // buffer pixels: the press
    QPoint m_last;         // buffer pixels: the pointer's last place
};

} // namespace kp
