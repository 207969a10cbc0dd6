#pragma once

#include "canvas/block_commands.h"
#include "canvas/view_state.h"
#include "tile_bank/tile_paint_tool.h"

#include <QPoint>

#include <functional>

namespace kp {

// The Tiles window's commands on cells: fill the selected cells with the chosen tile (one step), select
// the cells that use it, and (a double click on a tile) select them in the first terrain that uses it;
// and on the bank: replace every use of one tile by another, and merge a pair of near-equal tiles.
class TileCommands {
public:
    struct Window {
        std::function<bool()> pixelEditing;
        std::function<EditMode()> editMode;
        // The Tiles window's layer and chosen tile.
        std::function<TileChoice()> choice;
        // Block mode, chosen as its button would.
        std::function<void()> chooseBlockMode;
        std::function<void()> editModeUpdate;
        // Another terrain is current, brought into the list's view.
        std::function<void(int terrain)> showTerrain;
        // The canvas scrolls, where needed, so that the cell is in view.
        std::function<void(QPoint cell)> showCell;
    };

    TileCommands(KpDocument& doc, BlockCommands& blocks, StepScope& steps, Prompts& prompts, Window window)
        : m_doc(doc), m_blocks(blocks), m_steps(steps), m_prompts(prompts), m_window(std::move(window)) {}

    void fill();
    void selectUses(bool add);
    void activate(int tile);
    // "Replace its uses with...": every use of from in every terrain becomes a use of to, and the bank is
    // compacted; one step.
    void replaceUses(int from, int to);
    // "Merge" on a pair of similar tiles: from (the one with fewer uses) gives its uses to to; one step.
    void merge(int from, int to);

private:
    // The chosen tile, once the ApplyFirstGuard lets a change through; else kNoTile, after a beep when no
    // tile is chosen.
    TileRef chosenTileToUse();

    KpDocument& m_doc;
    BlockCommands& m_blocks;
    StepScope& m_steps;
    Prompts& m_prompts;
    Window m_window;
};

} // namespace kp
