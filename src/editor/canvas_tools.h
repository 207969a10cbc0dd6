#pragma once

#include "canvas/attribute_paint_tool.h"
#include "canvas/block_commands.h"
#include "canvas/canvas_tool.h"
#include "canvas/canvas_tool_host.h"
#include "clipboard/block_mode_tool.h"
#include "clipboard/clipboard_commands.h"
#include "clipboard/floating_paste_tool.h"
#include "editor/editor_session.h"
#include "pixel_edit/pixel_edit_host.h"
#include "pixel_edit/pixel_edit_mode.h"
#include "pixel_edit/pixel_edit_tool.h"
#include "pixel_edit/pixel_selection_tool.h"
#include "tile_bank/tile_paint_tool.h"

#include <functional>
#include <optional>
#include <vector>

namespace kp {

// What the tools ask of the window beyond their hosts.
struct CanvasToolsWindow {
    // Turns the attribute layer on, where it is off, for attribute painting to be seen.
    std::function<void()> showAttributes;
    // The Tiles window's "Paint with it" is ticked, and the layer and tile it paints with.
    std::function<bool()> tilePaintChosen;
    std::function<TileChoice()> tileChoice;
    // The "Edit Blocks" frame's "Cut off border".
    std::function<bool()> clipBorder = [] { return false; };
    // Chooses an edit mode as its button would (keepSelection: a fitting cell selection stays).
    std::function<void(EditMode mode, bool keepSelection)> chooseEditMode = [](EditMode, bool) {};
    // The cell under the pointer while it is over the canvas.
    std::function<std::optional<QPoint>()> pointerCell = [] { return std::nullopt; };
};

// The canvas's tools, one for each way the pointer works on it, with the pixel-edit mode whose drawing
// they do and block mode's commands. The tool for the state of the moment is the active one: it gets the
// pointer and the keys (the floating paste before it, while one floats). A drag with a tool that paints
// is one session step from its press to its release. A new tool is a class of its own and one line in
// the constructor's registration.
class CanvasTools final {
public:
    CanvasTools(EditorSession& session, Prompts& prompts, CanvasToolHost host, PixelEditHost pixelWindow,
                CanvasToolsWindow window);
    CanvasTools(const CanvasTools&) = delete;
    CanvasTools& operator=(const CanvasTools&) = delete;

    void route(const CanvasMouseEvent& event);
    // True when a tool took the key: the floating paste (Esc), else the active tool, else the next tool
    // that applies.
    bool key(const CanvasKeyEvent& event);
    // The tool for the state now (the one a press would reach); null where the pointer does nothing.
    CanvasTool* active() const;
    std::optional<Qt::CursorShape> cursor() const;
    QString statusText() const;

    FloatingPasteTool& paste() { return m_paste; }
    PixelEditTool& pixels() { return m_pixels; }
    PixelEditMode& pixelMode() { return m_pixelMode; }
    PixelSelectionTool& pixelSelection() { return m_selection; }
    BlockCommands& blocks() { return m_blockCommands; }
    const CanvasTool& blockTool() const { return m_blocks; }
    ClipboardCommands& clipboard() { return m_clipboard; }

private:
    void add(CanvasTool& tool, std::function<bool(const EditorState&)> applies);

    struct Registration {
        CanvasTool* tool;
        std::function<bool(const EditorState&)> applies;
    };

    EditorSession& m_session;
    const CanvasToolHost m_host;
    const PixelEditHost m_pixelWindow;
    const CanvasToolsWindow m_window;
    FloatingPasteTool m_paste;
    BlockCommands m_blockCommands;
    ClipboardCommands m_clipboard;
    BlockModeTool m_blocks;
    AttributePaintTool m_attributes;
    TilePaintTool m_tilePaint;
    PixelSelectionTool m_selection;
    PixelEditTool m_pixels;
    PixelEditMode m_pixelMode;
    std::vector<Registration> m_tools; // the first that applies is active
    CanvasTool* m_held = nullptr;      // the tool a press went to, until its release
};

} // namespace kp
