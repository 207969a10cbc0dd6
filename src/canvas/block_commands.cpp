#include "canvas/block_commands.h"

#include "canvas/cell_commands.h"
#include "document/tile_sharing.h"

#include <QCoreApplication>

namespace kp {

// The messages keep the window's translation context, where they were first written.

Terrain* BlockCommands::current() {
    return m_terrains.currentIn(m_doc);
}

BlockSelection& BlockCommands::fitted() {
    m_blocks.fitTo(current());
    return m_blocks;
}

void BlockCommands::deselect() {
    if (!m_doc.terrains.empty())
        fitted().deselect();
    m_window.cellsChanged();
}

void BlockCommands::selectAll() {
    fitted().selectAll();
    m_window.cellsChanged();
}

void BlockCommands::deleteCells() {
    const DocumentStep step(m_steps);
    Terrain* terrain = current();
    const auto& mask = fitted().mask();
    // Clearing cells that are empty already still counts as a change of the file.
    if (terrain && mask && deleteSelectedCells(*terrain, *mask))
        m_steps.markModified();
}

void BlockCommands::exchangeLayers() {
    const DocumentStep step(m_steps);
    Terrain* terrain = current();
    const auto& mask = fitted().mask();
    // Swapping layers that hold the same still counts as a change of the file.
    if (terrain && mask && exchangeSelectedLayers(*terrain, *mask))
        m_steps.markModified();
}

void BlockCommands::newTerrainFromSelection() {
    const DocumentStep step(m_steps);
    if (!m_doc.terrains.empty()) {
        const Terrain* terrain = current();
        const auto& mask = fitted().mask();
        std::optional<Terrain> copy;
        if (terrain && mask)
            copy = terrainFromSelection(*terrain, *mask, m_window.clipBorder());
        if (!copy) {
            m_prompts.tell(QCoreApplication::translate("kp::Form1", "Please select a block."),
                           QCoreApplication::translate("kp::Form1", "No blocks are selected."),
                           PromptIcon::Warning);
            return;
        }
        m_doc.terrains.push_back(std::move(*copy));
    }
    // With no terrain at all nothing is made, but the file still counts as changed.
    m_steps.markModified();
}

void BlockCommands::shareTiles() {
    std::int32_t removed = 0;
    {
        const DocumentStep step(m_steps);
        removed = shareEqualTiles(m_doc);
    }
    // Compaction also drops tiles that no cell names any more, so the count is of all tiles removed.
    const QString text = removed == 0   ? QCoreApplication::translate("kp::Form1", "No equal tiles found.")
                         : removed == 1 ? QCoreApplication::translate("kp::Form1", "1 tile was removed.")
                                        : QCoreApplication::translate("kp::Form1", "%1 tiles were removed.").arg(removed);
    m_prompts.tell(text, QCoreApplication::translate("kp::Form1", "Share equal tiles"), PromptIcon::Information);
}

const SelectionMask* BlockCommands::layerSelection() {
    if (m_doc.terrains.empty()) {
        m_prompts.tell(QCoreApplication::translate("kp::Form1", "Error: No tiles!"),
                       QCoreApplication::translate("kp::Form1", "Could not save selections to a BMP"),
                       PromptIcon::Error);
        return nullptr;
    }
    const Terrain* terrain = current();
    const auto& mask = fitted().mask();
    if (!terrain || !mask || !mask->boundingRect()) {
        m_prompts.tell(QCoreApplication::translate("kp::Form1", "Error: You should select at least 1 block."),
                       QCoreApplication::translate("kp::Form1", "No blocks are selected."), PromptIcon::Warning);
        return nullptr;
    }
    return &*mask;
}

} // namespace kp
