/*
 * Maps block mode's keys to the clipboard commands, the block commands and transformInBlockMode,
 * returning true for a key it took.
 */
#include "clipboard/block_mode_tool.h"

#include "clipboard/block_transform.h"

namespace kp {

bool BlockModeTool::key(const CanvasKeyEvent& event) {
    switch (event.key) {
    case CanvasKey::Copy:
        m_clipboard.copy();
        return true;
    case CanvasKey::Cut:
        m_clipboard.cut();
        return true;
    case CanvasKey::SelectAll:
        m_commands.selectAll();
        return true;
    case CanvasKey::Delete:
        m_commands.deleteCells();
        return true;
    case CanvasKey::Escape:
        m_commands.deselect();
        return true;
    case CanvasKey::Transform:
        // The result is dropped, so the key counts as taken even when nothing was transformed.
        transformInBlockMode(event.transform, m_paste, m_doc, m_terrains, m_selection, m_steps, m_prompts);
        return true;
    // Not handled here: the caller gets false.
    case CanvasKey::Paste:
        break;
    }
    return false;
}

} // namespace kp
