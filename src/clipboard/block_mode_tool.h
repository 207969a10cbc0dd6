#pragma once

#include "canvas/block_commands.h"
#include "canvas/block_select_tool.h"
#include "clipboard/clipboard_commands.h"

namespace kp {

// Block mode's tool: the pointer selects cells (BlockSelectTool); the keys copy, cut, select all,
// clear, deselect, and flip or turn the floating paste, the selected cells or the whole terrain.
class BlockModeTool final : public BlockSelectTool {
public:
    BlockModeTool(BlockCommands& commands, ClipboardCommands& clipboard, FloatingPasteTool& paste, KpDocument& doc,
                  const TerrainSelection& terrains, BlockSelection& blocks, StepScope& steps, Prompts& prompts,
                  const CanvasToolHost& host)
        : BlockSelectTool(blocks, host), m_commands(commands), m_clipboard(clipboard), m_paste(paste), m_doc(doc),
          m_terrains(terrains), m_steps(steps), m_prompts(prompts) {}

    bool key(const CanvasKeyEvent& event) override;

private:
    BlockCommands& m_commands;
    ClipboardCommands& m_clipboard;
    FloatingPasteTool& m_paste;
    KpDocument& m_doc;
    const TerrainSelection& m_terrains;
    StepScope& m_steps;
    Prompts& m_prompts;
};

} // namespace kp
