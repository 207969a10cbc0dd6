#pragma once

#include "canvas/attribute_paint_tool.h"
#include "canvas/block_select_tool.h"
#include "canvas/canvas_tool_host.h"
#include "canvas/mouse_dispatch.h"
#include "clipboard/floating_paste_tool.h"
#include "editor/editor_session.h"
#include "pixel_edit/pixel_edit_host.h"
#include "pixel_edit/pixel_edit_mode.h"
#include "pixel_edit/pixel_edit_tool.h"
#include "pixel_edit/pixel_selection_tool.h"
#include "tile_bank/tile_paint_tool.h"

#include <functional>

namespace kp {

// What the tools ask of the window beyond their hosts.
struct CanvasToolsWindow {
    // Turns the attribute layer on, where it is off, for attribute painting to be seen.
    std::function<void()> showAttributes;
    // The Tiles window's "Paint with it" is ticked, and the layer and tile it paints with.
    std::function<bool()> tilePaintChosen;
    std::function<TileChoice()> tileChoice;
};

// The canvas's tools, one for each way the pointer works on it, with the pixel-edit mode whose drawing
// they do, and the routing of the canvas's mouse events: the floating paste first, then the tool of the
// current mode in the canvas's dispatch order. A drag that paints (attributes, or cells with a tile) is
// one session step from its press to its release.
class CanvasTools final : private CanvasMouseHandler {
public:
    CanvasTools(EditorSession& session, Prompts& prompts, CanvasToolHost host, PixelEditHost pixelWindow,
                CanvasToolsWindow window);
    // The tools hold on to the hosts kept here.
    CanvasTools(const CanvasTools&) = delete;
    CanvasTools& operator=(const CanvasTools&) = delete;

    void route(const CanvasMouseEvent& event);

    FloatingPasteTool& paste() { return m_paste; }
    PixelEditTool& pixels() { return m_pixels; }
    PixelEditMode& pixelMode() { return m_pixelMode; }
    PixelSelectionTool& pixelSelection() { return m_selection; }
    // Block mode's pointer paints cells with the Tiles window's tile instead of selecting them.
    bool tilePainting() const;

private:
    bool blockMode() const;

    void setDrawingPosition(QPointF pos) override { m_pixels.setDrawingPosition(pos); }
    // While pixels are edited the pointer is the pixel selection's when it takes it, else the drawing
    // tool's.
    void pixelEditPress(const CanvasMouseEvent& event) override;
    void pixelEditDrag(const CanvasMouseEvent& event) override;
    bool pixelEditRelease(const CanvasMouseEvent& event) override;
    void blockPress(const CanvasMouseEvent& event) override;
    void blockDrag(const CanvasMouseEvent& event) override;
    void blockRelease(const CanvasMouseEvent& event) override;
    void attributePaint(const CanvasMouseEvent& event) override { m_attributes.paint(event); }
    void hoverPreview(const CanvasMouseEvent& event) override { m_pixels.hover(event); }

    EditorSession& m_session;
    const CanvasToolHost m_host;
    const PixelEditHost m_pixelWindow;
    const CanvasToolsWindow m_window;
    BlockSelectTool m_blocks;
    AttributePaintTool m_attributes;
    TilePaintTool m_tilePaint;
    FloatingPasteTool m_paste;
    PixelEditTool m_pixels;
    PixelSelectionTool m_selection;
    PixelEditMode m_pixelMode;
};

} // namespace kp
