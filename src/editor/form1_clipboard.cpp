// Copy, cut and paste of cells in the main window: the keys, the system clipboard, and starting the paste
// that floats under the pointer until it is placed. The work itself is in src/clipboard. While pixels
// are edited the keys act on the pixel selection instead (pixel_edit/pixel_selection_tool.h).

#include "canvas/canvas_view.h"
#include "canvas/cell_commands.h"
#include "clipboard/clipboard_mime.h"
#include "clipboard/paste_source.h"
#include "editor/canvas_tools.h"
#include "editor/file_commands.h"
#include "editor/form1.h"

#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>

namespace kp {

// The table pairs keys with member functions and knows nothing of modes: the handlers look at
// m_state themselves, so the same key can act on pixels, on cells or not at all.
void Form1::buildClipboardShortcuts() {
    const std::pair<QKeySequence, void (Form1::*)()> shortcuts[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_C), &Form1::onCopyCells},
        {QKeySequence(Qt::CTRL | Qt::Key_X), &Form1::onCutCells},
        {QKeySequence(Qt::CTRL | Qt::Key_V), &Form1::onPasteCells},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V), &Form1::onPasteAsNewTerrain},
        {QKeySequence(Qt::CTRL | Qt::Key_A), &Form1::onSelectAllCells},
        {QKeySequence(Qt::Key_Delete), &Form1::onDeleteKey},
        {QKeySequence(Qt::Key_Escape), &Form1::onEscapeKey},
    };
    // The init-capture copies the member pointer into the lambda, which has to work long after
    // this local table is gone.
    for (const auto& [keys, command] : shortcuts)
        addWindowShortcut(keys, [this, command = command] { (this->*command)(); });
}

void Form1::onCopyCells() {
    if (m_state.pixelEditing) {
        m_tools->pixelSelection().copy(*QGuiApplication::clipboard());
        return;
    }
    if (m_state.editMode != EditMode::Block)
        return;
    const Terrain* terrain = currentTerrainForEdit();
    const auto& mask = fittedSelection().mask();
    QMimeData* data = terrain && mask ? copiedCellsMimeData(m_state.doc, *terrain, *mask) : nullptr;
    // Reached with no terrain, no mask, or nothing made of the two. The clipboard has not been
    // touched yet, so what it held before stays.
    if (!data) {
        m_prompts->beep();
        return;
    }
    // The clipboard takes ownership of the data, so it must not be deleted or used here
    // afterwards.
    QGuiApplication::clipboard()->setMimeData(data);
}

void Form1::onCutCells() {
    if (m_state.pixelEditing) {
        m_tools->pixelSelection().cut(*QGuiApplication::clipboard());
        return;
    }
    if (m_state.editMode != EditMode::Block)
        return;
    const Terrain* terrain = currentTerrainForEdit();
    const auto& mask = fittedSelection().mask();
    // onCopyCells reports no result and the delete follows it unasked, so an empty selection has
    // to be turned away here with a single beep.
    if (!terrain || !mask || !mask->boundingRect()) {
        m_prompts->beep();
        return;
    }
    // The copy reads the cells that the delete then removes, so the order cannot be swapped.
    onCopyCells();
    onDeleteKey();
}

void Form1::onSelectAllCells() {
    if (m_state.pixelEditing) {
        m_tools->pixelSelection().selectAll();
        return;
    }
    if (m_state.editMode != EditMode::Block)
        return;
    fittedSelection().selectAll();
    canvasRedraw();
}

void Form1::onDeleteKey() {
    if (m_state.pixelEditing) {
        m_tools->pixelSelection().erase();
        return;
    }
    if (m_state.editMode != EditMode::Block)
        return;
    if (!applyFirstGuard(m_state.pixelEditing, *m_prompts))
        return;
    onDeleteCells();
}

const std::optional<FloatingPaste>& Form1::floatingPaste() const {
    return m_tools->paste().paste();
}

void Form1::onEscapeKey() {
    // The || stops at the first call that returns true, so one press gives up one thing: a
    // floating paste first, then a pixel selection, and the cell selection only on a further
    // press.
    if (m_tools->paste().cancel() || m_tools->pixelSelection().drop())
        return;
    if (m_state.editMode == EditMode::Block && !m_state.pixelEditing)
        onDeselect();
}

std::optional<CellClip> Form1::clipFromClipboard() {
    return clipToPaste(readClipboardContent(QGuiApplication::clipboard()->mimeData()), m_state.doc,
                       *m_prompts);
}

// Three ways out: into the pixel selection while pixels are edited, into a new terrain when none
// is current, and otherwise as a paste floating over the canvas.
void Form1::onPasteCells() {
    if (m_state.pixelEditing) {
        const QPoint pointer = picEdit->mapFromGlobal(QCursor::pos());
        // An empty position tells the pixel selection that the pointer is outside the canvas, as
        // when it rests on the terrain list.
        const std::optional<QPointF> at =
            picEdit->rect().contains(pointer) ? std::optional<QPointF>(pointer) : std::nullopt;
        m_tools->pixelSelection().paste(QGuiApplication::clipboard()->mimeData(), at);
        return;
    }
    if (!applyFirstGuard(m_state.pixelEditing, *m_prompts))
        return;
    std::optional<CellClip> clip = clipFromClipboard();
    if (!clip)
        return;
    if (!currentTerrainForEdit()) {
        // Nowhere to float over: the copy becomes a terrain of its own.
        const DocumentStep step(m_session);
        showPastedTerrain(pasteAsNewTerrain(m_state.doc, *clip));
        return;
    }
    // The paste floats in block mode; given up, it leaves the mode and the selection as it found them.
    const EditMode before = m_state.editMode;
    chooseEditMode(EditMode::Block, true);
    const CanvasMapping map = canvasMapping();
    const QPoint pointer = picEdit->mapFromGlobal(QCursor::pos());
    // With the pointer off the canvas the paste starts at the cell shown in the canvas's top left
    // corner, so it is still in view.
    const QPoint cell = picEdit->rect().contains(pointer) ? map.cellAt(pointer) : map.cellAt(QPointF(0, 0));
    // The callback goes back to the earlier mode only if block mode is still on and no pixels are
    // edited, so a mode chosen meanwhile stands. If the paste began in block mode, chooseEditMode
    // finds nothing to change. The clip is moved from and must not be used after this.
    m_tools->paste().start(std::move(*clip), cell, [this, before] {
        if (m_state.editMode == EditMode::Block && !m_state.pixelEditing)
            chooseEditMode(before, true);
    });
}

void Form1::onPasteAsNewTerrain() {
    // Unlike onPasteCells there is no branch for pixel editing, so this guard is what holds the
    // command back while a drawing is unapplied.
    if (!applyFirstGuard(m_state.pixelEditing, *m_prompts))
        return;
    std::optional<CellClip> clip = clipFromClipboard();
    if (!clip)
        return;
    // A floating paste is dropped only once the clipboard has given a usable clip; a failed
    // attempt leaves it floating.
    m_tools->paste().drop();
    // The step needs a name: it has to last until the method ends, around both the change and its
    // display.
    const DocumentStep step(m_session);
    showPastedTerrain(pasteAsNewTerrain(m_state.doc, *clip));
}

void Form1::showPastedTerrain(const PasteResult& result) {
    if (result.status == PasteStatus::TooManyTiles) {
        tellTooManyTiles(*m_prompts, result.tilesNeeded);
        return;
    }
    if (result.status != PasteStatus::Placed)
        return;
    m_state.selection.current = result.terrain;
    m_state.selection.extent = 0;
    // In block mode there is nothing to switch, but the views still have to follow the new current
    // terrain.
    if (m_state.editMode == EditMode::Block)
        editModeUpdate();
    else
        chooseBlockMode();
    // Selected last, when the new terrain is current and block mode is on, the mode in which copy
    // and delete act on cells.
    if (result.placed)
        fittedSelection().select(*result.placed);
    terrainListLayout();
    showTerrainInList(result.terrain);
    terrainListRedraw();
    viewportUpdate();
    canvasRedraw();
    DrawPal();
}

} // namespace kp
