// Block mode and attribute mode in the main window: the frames' commands. Their pointer on the canvas is
// the canvas room's tools (block_select_tool.h, attribute_paint_tool.h).

#include "canvas/attr_frame.h"
#include "canvas/block_edit_frame.h"
#include "canvas/canvas_view.h"
#include "canvas/cell_commands.h"
#include "canvas/viewport.h"
#include "document/tile_sharing.h"
#include "editor/file_commands.h"
#include "editor/form1.h"
#include "import_export/bmp_export.h"

#include <QPushButton>
#include <QScrollBar>

namespace kp {

namespace {

// Shared by the save dialog and the failure message, so both carry the same title.
QString exportTitle() {
    return Form1::tr("Save selected blocks to BMP");
}

// The dialog's answer with NULs as blanks and the blanks at either end dropped.
QString cleanedFileName(QString name) {
    // NULs become blanks before the trimming, so those at the ends are dropped too. A blank, "a b"
    // and two NULs make 6 characters; first stops at 1 and last at 4, which leaves "a b".
    name.replace(QChar(u'\0'), QChar(u' '));
    qsizetype first = 0;
    qsizetype last = name.size();
    // A name of blanks only brings first up to last, and the result is empty.
    while (first < last && name[first] == u' ')
        ++first;
    while (last > first && name[last - 1] == u' ')
        --last;
    return name.mid(first, last - first);
}

} // namespace

// The frames only send signals; the work is done in the handlers. Where ground and top share a
// handler, the flag passed is false for ground and true for top.
void Form1::connectBlocks() {
    connect(frmBlockEdit, &BlockEditFrame::toolChosen, this,
            [this](SelectionTool tool) { m_state.blocks.setTool(tool); });
    connect(frmBlockEdit, &BlockEditFrame::deselectClicked, this, &Form1::onDeselect);
    connect(frmBlockEdit, &BlockEditFrame::deleteClicked, this, &Form1::onDeleteCells);
    connect(frmBlockEdit, &BlockEditFrame::exchangeClicked, this, &Form1::onExchangeLayers);
    connect(frmBlockEdit, &BlockEditFrame::newTerrainClicked, this, &Form1::onNewTerrainFromSelection);
    connect(frmBlockEdit, &BlockEditFrame::groundExportClicked, this, [this] { onExportLayer(false); });
    connect(frmBlockEdit, &BlockEditFrame::topExportClicked, this, [this] { onExportLayer(true); });
    connect(frmBlockEdit, &BlockEditFrame::shareTilesClicked, this, &Form1::onShareTiles);
    connect(frmBlockEdit, &BlockEditFrame::groundReplaceClicked, this, [this] { onReplaceLayer(false); });
    connect(frmBlockEdit, &BlockEditFrame::topReplaceClicked, this, [this] { onReplaceLayer(true); });
    connect(frmBlockEdit, &BlockEditFrame::transformClicked, this, &Form1::onTransformCells);
    connect(frmBlockEdit, &BlockEditFrame::terrainSizeClicked, this, &Form1::onTerrainSize);
    connect(frmAttr, &AttrFrame::attributeChosen, this, &Form1::onAttributeChosen);
}

// Points into the document's vector of terrains, so adding or removing a terrain can leave it
// dangling. Null when there is no current terrain.
Terrain* Form1::currentTerrainForEdit() {
    return m_state.selection.hasCurrent(m_state.doc)
               ? &m_state.doc.terrains[std::size_t(m_state.selection.current)]
               : nullptr;
}

// Use this instead of reading m_state.blocks directly when the mask is needed, so that the mask is
// fitted to the current terrain first.
BlockSelection& Form1::fittedSelection() {
    m_state.blocks.fitTo(currentTerrainForEdit());
    return m_state.blocks;
}

void Form1::onDeselect() {
    if (!m_state.doc.terrains.empty())
        fittedSelection().deselect();
    canvasRedraw();
}

void Form1::onDeleteCells() {
    // Opened before the edit and alive until the function returns, so the whole change falls
    // within one step.
    const DocumentStep step(m_session);
    Terrain* terrain = currentTerrainForEdit();
    const auto& mask = fittedSelection().mask();
    // The document counts as modified only if there is a terrain and a mask and the call reports a
    // change.
    if (terrain && mask && deleteSelectedCells(*terrain, *mask))
        m_state.doc.modified = true;
    canvasRedraw();
    terrainListRedraw();
}

void Form1::onExchangeLayers() {
    const DocumentStep step(m_session);
    Terrain* terrain = currentTerrainForEdit();
    const auto& mask = fittedSelection().mask();
    if (terrain && mask && exchangeSelectedLayers(*terrain, *mask))
        m_state.doc.modified = true;
    canvasRedraw();
}

void Form1::onNewTerrainFromSelection() {
    const DocumentStep step(m_session);
    if (!m_state.doc.terrains.empty()) {
        const Terrain* terrain = currentTerrainForEdit();
        const auto& mask = fittedSelection().mask();
        std::optional<Terrain> copy;
        if (terrain && mask)
            copy = terrainFromSelection(*terrain, *mask, frmBlockEdit->clipBorder());
        // Covers three cases at once: no current terrain, no mask, or no terrain made from the
        // selection.
        if (!copy) {
            m_prompts->tell(tr("Please select a block."), tr("No blocks are selected."), PromptIcon::Warning);
            return;
        }
        // May reallocate the vector, after which the terrain pointer above is no longer valid; the
        // copy was finished before that.
        m_state.doc.terrains.push_back(std::move(*copy));
    }
    m_state.doc.modified = true;
    // The scroll range has to include the new terrain before the list can scroll to it. With 5
    // terrains before, the count is now 6 and index 5 is shown.
    terrainListLayout();
    showTerrainInList(m_state.doc.terrainCount() - 1);
    terrainListRedraw();
    canvasRedraw();
}

// Null means the user has already been told why, so callers just return. Use the result before the
// selection changes.
const SelectionMask* Form1::layerSelection() {
    if (m_state.doc.terrains.empty()) {
        m_prompts->tell(tr("Error: No tiles!"), tr("Could not save selections to a BMP"), PromptIcon::Error);
        return nullptr;
    }
    const Terrain* terrain = currentTerrainForEdit();
    const auto& mask = fittedSelection().mask();
    // A mask can exist with no cell selected; it then has no bounding rectangle.
    if (!terrain || !mask || !mask->boundingRect()) {
        m_prompts->tell(tr("Error: You should select at least 1 block."), tr("No blocks are selected."),
                        PromptIcon::Warning);
        return nullptr;
    }
    return &*mask;
}

void Form1::onExportLayer(bool top) {
    const SelectionMask* mask = layerSelection();
    if (!mask)
        return;
    // Not null here, because layerSelection returns a mask only when there is a current terrain.
    const Terrain* terrain = currentTerrainForEdit();
    FileDialogRequest request;
    request.title = exportTitle();
    request.filter = tr("256-color bitmap(BMP) (*.bmp);;PNG picture (*.png)");
    request.defaultSuffix = QStringLiteral("BMP");
    request.kind = FileKind::Bitmap;
    const QString name = cleanedFileName(m_prompts->saveFile(request));
    // A cancelled dialog and a name of blanks both end here without a message.
    if (name.isEmpty())
        return;
    const std::filesystem::path path = toDocumentPath(name);
    // The file name decides the format, not the filter chosen in the dialog. Both writers take the
    // same arguments, so one call serves either.
    const auto write = namesPng(path) ? &writeLayerPng : &writeLayerBmp;
    const Status written = write(path, m_state.doc, *terrain, mask->flags(),
                                 top ? BmpLayer::Top : BmpLayer::Ground, frmBlockEdit->clipBorder());
    // A failure is reported once and the dialog does not come back; the user starts the export
    // again.
    if (!written.ok())
        m_prompts->tell(tr("Failed to save here. Please select another destination."), exportTitle(),
                        PromptIcon::Error);
}

void Form1::onShareTiles() {
    // An unapplied drawing folds back into this bank, so it has to be applied first.
    if (!applyFirstGuard(m_state.pixelEditing, *m_prompts))
        return;
    std::int32_t removed = 0;
    {
        // The inner scope ends the step before the closing message waits for the user.
        const DocumentStep step(m_session);
        removed = shareEqualTiles(m_state.doc);
    }
    if (removed > 0)
        m_state.doc.modified = true;
    // Called for its effect alone: the selection is fitted again before the canvas is drawn.
    fittedSelection();
    terrainListRedraw();
    canvasRedraw();
    // Compaction also drops tiles that no cell names any more, so the count is of all tiles removed.
    const QString text = removed == 0   ? tr("No equal tiles found.")
                         : removed == 1 ? tr("1 tile was removed.")
                                        : tr("%1 tiles were removed.").arg(removed);
    m_prompts->tell(text, tr("Share equal tiles"), PromptIcon::Information);
}

// The state holds the value to be used, and the frame is told separately to show it as chosen.
void Form1::onAttributeChosen(int value) {
    m_state.attribute = value;
    frmAttr->showChosen(value);
}

void Form1::chooseBlockMode() {
    // Passing false means the cell selection is not carried over.
    chooseEditMode(EditMode::Block, false);
}

} // namespace kp
