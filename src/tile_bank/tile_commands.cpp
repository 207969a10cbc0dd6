#include "tile_bank/tile_commands.h"

#include "document/tile_replace.h"
#include "prompts/apply_first_guard.h"
#include "tile_bank/tile_painting.h"

#include <QCoreApplication>

namespace kp {

TileRef TileCommands::chosenTileToUse() {
    if (!applyFirstGuard(m_window.pixelEditing(), m_prompts))
        return kNoTile;
    const TileRef tile = m_window.choice().tile;
    if (tile == kNoTile)
        m_prompts.beep();
    return tile;
}

void TileCommands::fill() {
    const TileRef tile = chosenTileToUse();
    if (tile == kNoTile)
        return;
    // Cells count as selected only where the selection is shown, in block mode.
    bool filled = false;
    {
        const DocumentStep step(m_steps);
        Terrain* terrain = m_window.editMode() == EditMode::Block ? m_blocks.current() : nullptr;
        const auto* mask = terrain ? &m_blocks.fitted().mask() : nullptr;
        filled = terrain && *mask && fillSelectedCells(*terrain, **mask, m_window.choice().layer, tile);
    }
    // The window's texts keep the window's translation context, where they were first written.
    if (!filled)
        m_prompts.tell(QCoreApplication::translate("kp::Form1", "Please select a block."),
                       QCoreApplication::translate("kp::Form1", "No blocks are selected."),
                       PromptIcon::Warning);
}

void TileCommands::selectUses(bool add) {
    const TileRef tile = chosenTileToUse();
    if (tile == kNoTile)
        return;
    m_window.chooseBlockMode();
    const Terrain* terrain = m_blocks.current();
    SelectionMask* mask = m_blocks.fitted().maskToChange();
    if (terrain && mask)
        selectTileUses(*terrain, m_window.choice().layer, tile, *mask, add);
    m_blocks.showCells();
}

void TileCommands::activate(int tile) {
    if (!applyFirstGuard(m_window.pixelEditing(), m_prompts))
        return;
    const int terrain = firstTerrainUsing(m_doc, m_window.choice().layer, TileRef(tile));
    if (terrain < 0) {
        m_prompts.beep();
        return;
    }
    // As a plain click on that terrain in the list, which also brings it into view.
    m_window.showTerrain(terrain);
    if (m_window.editMode() == EditMode::Block)
        m_window.editModeUpdate();
    else
        m_window.chooseBlockMode();
    selectUses(false);
    if (const auto& mask = m_blocks.fitted().mask())
        if (const std::optional<CellRect> uses = mask->boundingRect())
            m_window.showCell(QPoint(uses->left, uses->top));
}

void TileCommands::replaceUses(int from, int to) {
    if (!applyFirstGuard(m_window.pixelEditing(), m_prompts))
        return;
    const std::int32_t count = m_doc.tileCount();
    // The window offers only tiles of the bank; one gone since (an undo between) changes nothing.
    if (from == to || from < 0 || to < 0 || from >= count || to >= count) {
        m_prompts.beep();
        return;
    }
    const DocumentStep step(m_steps);
    replaceTileEverywhere(m_doc, from, to);
}

void TileCommands::merge(int from, int to) {
    // A merge is a replace whose direction the Similar tiles window chose by the uses.
    replaceUses(from, to);
}

} // namespace kp
