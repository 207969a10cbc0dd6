#pragma once

#include "canvas/block_selection.h"
#include "document/document_step.h"
#include "document/kp_document.h"
#include "prompts/prompts.h"

#include <functional>

namespace kp {

// The commands of block mode on the current terrain's selected cells (the "Edit Blocks" frame's buttons
// and the keys), and the attribute mode's one. Each change of the document is one step; what changes
// only the selection is told to the views through cellsChanged.
class BlockCommands {
public:
    struct Window {
        // The selection changed without a step: the views show it.
        std::function<void()> cellsChanged;
        // The frame's "Cut off border" choice.
        std::function<bool()> clipBorder;
    };

    BlockCommands(KpDocument& doc, const TerrainSelection& terrains, BlockSelection& blocks, StepScope& steps,
                  Prompts& prompts, Window window)
        : m_doc(doc), m_terrains(terrains), m_blocks(blocks), m_steps(steps), m_prompts(prompts),
          m_window(std::move(window)) {}

    // The terrain the canvas shows, or null.
    Terrain* current();
    // The selection, fitted to the current terrain first.
    BlockSelection& fitted();

    void deselect();
    void selectAll();
    // The selection was changed in place (fitted().maskToChange()): the views show it.
    void showCells() { m_window.cellsChanged(); }
    // cmdDelBlock and the Delete key; cmdExchange.
    void deleteCells();
    void exchangeLayers();
    // cmdNewTerrain: a new terrain from the selected cells, after the last one.
    void newTerrainFromSelection();
    // "Share equal tiles": says how many tiles it removed.
    void shareTiles();
    // The selection a layer export or replace works on; null, after telling the user, when there is none.
    const SelectionMask* layerSelection();

private:
    KpDocument& m_doc;
    const TerrainSelection& m_terrains;
    BlockSelection& m_blocks;
    StepScope& m_steps;
    Prompts& m_prompts;
    Window m_window;
};

} // namespace kp
