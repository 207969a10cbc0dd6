// The Tiles window in the main window: opening it, its commands on cells, and keeping it in step with the
// document. Painting cells with its tile is a canvas tool (tile_bank/tile_paint_tool.h).

#include "canvas/block_edit_frame.h"
#include "canvas/canvas_view.h"
#include "canvas/viewport.h"
#include "editor/file_commands.h"
#include "editor/form1.h"
#include "tile_bank/tile_painting.h"
#include "tile_bank/tiles_window.h"

#include <QKeySequence>
#include <QPushButton>
#include <QScrollBar>

namespace kp {

void Form1::connectTiles() {
    frmTiles = new TilesWindow(this);
    frmTiles->setDocument(&m_state.doc);
    frmTiles->installEventFilter(this);
    addWindowShortcut(QKeySequence(Qt::Key_F3), [this] { toggleTilesWindow(); });
    connect(frmBlockEdit, &BlockEditFrame::tilesClicked, this, &Form1::toggleTilesWindow);
    connect(frmTiles, &TilesWindow::fillClicked, this, &Form1::onFillCells);
    connect(frmTiles, &TilesWindow::selectUsesClicked, this, &Form1::onSelectUses);
    connect(frmTiles, &TilesWindow::tileActivated, this, &Form1::onTileActivated);
    connect(frmTiles, &TilesWindow::paintingChanged, this, [this] {
        canvasCursorUpdate();
        statusUpdate();
    });
    connect(frmTiles, &TilesWindow::choiceChanged, this, &Form1::statusUpdate);
}

void Form1::tilesFollowDocument() {
    if (frmTiles)
        frmTiles->followDocument();
}

void Form1::toggleTilesWindow() {
    if (frmTiles->isVisible()) {
        frmTiles->hide();
        return;
    }
    frmTiles->followDocument();
    restoreTilesPlace();
    frmTiles->open(*this);
}

// The Tiles window's chosen tile, once the ApplyFirstGuard lets a change through; else kNoTile, after a
// beep when no tile is chosen.
TileRef Form1::chosenTileToUse() {
    if (!applyFirstGuard(m_state.pixelEditing, *m_prompts))
        return kNoTile;
    const TileRef tile = frmTiles->chosenTile();
    if (tile == kNoTile)
        m_prompts->beep();
    return tile;
}

void Form1::onFillCells() {
    const TileRef tile = chosenTileToUse();
    if (tile == kNoTile)
        return;
    // Cells count as selected only where the selection is shown, in block mode.
    bool filled = false;
    {
        const DocumentStep step(m_session);
        Terrain* terrain = m_state.editMode == EditMode::Block ? currentTerrainForEdit() : nullptr;
        const auto* mask = terrain ? &fittedSelection().mask() : nullptr;
        filled = terrain && *mask && fillSelectedCells(*terrain, **mask, frmTiles->layer(), tile);
        if (filled)
            m_state.doc.modified = true;
    }
    if (!filled) {
        m_prompts->tell(tr("Please select a block."), tr("No blocks are selected."), PromptIcon::Warning);
        return;
    }
    canvasRedraw();
    terrainListRedraw();
}

void Form1::onSelectUses(bool add) {
    const TileRef tile = chosenTileToUse();
    if (tile == kNoTile)
        return;
    chooseBlockMode();
    const Terrain* terrain = currentTerrainForEdit();
    SelectionMask* mask = fittedSelection().maskToChange();
    if (terrain && mask)
        selectTileUses(*terrain, frmTiles->layer(), tile, *mask, add);
    canvasRedraw();
}

void Form1::onTileActivated(int tile) {
    if (!applyFirstGuard(m_state.pixelEditing, *m_prompts))
        return;
    const int terrain = firstTerrainUsing(m_state.doc, frmTiles->layer(), TileRef(tile));
    if (terrain < 0) {
        m_prompts->beep();
        return;
    }
    // As a plain click on that terrain in the list, which also brings it into view.
    m_state.selection.current = terrain;
    m_state.selection.extent = 0;
    const int shown = std::max(1, m_state.list.visibleItemCount);
    if (terrain < VS1->value() || terrain >= VS1->value() + shown)
        VS1->setValue(terrain);
    if (m_state.editMode == EditMode::Block)
        editModeUpdate();
    else
        chooseBlockMode();
    terrainListRedraw();
    viewportUpdate();
    onSelectUses(false);
    if (const auto& mask = m_state.blocks.mask())
        if (const std::optional<CellRect> uses = mask->boundingRect())
            showCell(QPoint(uses->left, uses->top));
}

void Form1::showCell(QPoint cell) {
    const QPoint scroll = scrollShowing(cell, canvasMapping(), picEdit->size());
    picEdit->HSe1()->setValue(scroll.x());
    picEdit->VSe1()->setValue(scroll.y());
}

} // namespace kp
