#pragma once

#include "canvas/block_commands.h"
#include "canvas/view_state.h"
#include "clipboard/cell_paste.h"
#include "clipboard/floating_paste_tool.h"

#include <QPoint>

#include <functional>
#include <optional>

namespace kp {

// Cells through the system clipboard: copy and cut of block mode's selected cells, and the pastes (Ctrl+V
// floats the copy under the pointer in block mode; Ctrl+Shift+V, or a paste with no terrain to float
// over, makes it a terrain of its own). Each paste placed is one step.
class ClipboardCommands {
public:
    struct Window {
        std::function<bool()> pixelEditing;
        std::function<EditMode()> editMode;
        // Chooses a mode as its button would; keepSelection leaves a fitting cell selection as it was.
        std::function<void(EditMode mode, bool keepSelection)> chooseEditMode;
        // The cell under the pointer while it is over the canvas.
        std::function<std::optional<QPoint>()> pointerCell;
    };

    ClipboardCommands(KpDocument& doc, TerrainSelection& terrains, BlockCommands& blocks, FloatingPasteTool& paste,
                      StepScope& steps, Prompts& prompts, Window window)
        : m_doc(doc), m_terrains(terrains), m_blocks(blocks), m_paste(paste), m_steps(steps), m_prompts(prompts),
          m_window(std::move(window)) {}

    // Block mode's Ctrl+C and Ctrl+X; a beep when no cell is selected.
    void copy();
    void cut();
    // Ctrl+V from any mode (pixel editing has its own); given up, it leaves the mode and the cell
    // selection as it found them.
    void paste();
    void pasteAsNewTerrain();

private:
    // The copy to paste, once the ApplyFirstGuard lets it through.
    std::optional<CellClip> clipFromClipboard();
    // Inside the paste's step: the new terrain becomes the current one in block mode with the placed
    // cells selected.
    void showPastedTerrain(const PasteResult& result);

    KpDocument& m_doc;
    TerrainSelection& m_terrains;
    BlockCommands& m_blocks;
    FloatingPasteTool& m_paste;
    StepScope& m_steps;
    Prompts& m_prompts;
    Window m_window;
};

} // namespace kp
