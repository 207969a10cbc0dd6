/*
 * Moves cells between block mode's selection and the system clipboard. Both pastes first turn the
 * clipboard's content into a CellClip, and stop without changing the document when that gives
 * nothing. With a current terrain the clip is handed to the floating paste tool, which changes the
 * document later; otherwise a new terrain is made at once inside a DocumentStep.
 */
#include "clipboard/clipboard_commands.h"

#include "clipboard/clipboard_mime.h"
#include "clipboard/paste_source.h"
#include "prompts/apply_first_guard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace kp {

void ClipboardCommands::copy() {
    const Terrain* terrain = m_blocks.current();
    const auto& mask = m_blocks.fitted().mask();
    QMimeData* data = terrain && mask ? copiedCellsMimeData(m_doc, *terrain, *mask) : nullptr;
    if (!data) {
        m_prompts.beep();
        return;
    }
    QGuiApplication::clipboard()->setMimeData(data);
}

void ClipboardCommands::cut() {
    const Terrain* terrain = m_blocks.current();
    const auto& mask = m_blocks.fitted().mask();
    // copy() reports failure only by a beep, so an empty selection is turned away here, before
    // deleteCells() can run.
    if (!terrain || !mask || !mask->boundingRect()) {
        m_prompts.beep();
        return;
    }
    copy();
    m_blocks.deleteCells();
}

std::optional<CellClip> ClipboardCommands::clipFromClipboard() {
    if (!applyFirstGuard(m_window.pixelEditing(), m_prompts))
        return std::nullopt;
    return clipToPaste(readClipboardContent(QGuiApplication::clipboard()->mimeData()), m_doc, m_prompts);
}

void ClipboardCommands::paste() {
    std::optional<CellClip> clip = clipFromClipboard();
    if (!clip)
        return;
    if (!m_blocks.current()) {
        // Nowhere to float over: the copy becomes a terrain of its own.
        const DocumentStep step(m_steps);
        showPastedTerrain(kp::pasteAsNewTerrain(m_doc, *clip));
        return;
    }
    // Read before block mode is chosen, so that giving the paste up can return to it. The callback
    // does so only while block mode still holds and no pixels are edited; a mode chosen since then
    // stays.
    const EditMode before = m_window.editMode();
    m_window.chooseEditMode(EditMode::Block, true);
    const QPoint cell = m_window.pointerCell().value_or(QPoint(0, 0));
    m_paste.start(std::move(*clip), cell, [this, before] {
        if (m_window.editMode() == EditMode::Block && !m_window.pixelEditing())
            m_window.chooseEditMode(before, true);
    });
}

void ClipboardCommands::pasteAsNewTerrain() {
    std::optional<CellClip> clip = clipFromClipboard();
    if (!clip)
        return;
    // Dropping, unlike cancelling, runs no callback, so the mode an earlier floating paste came
    // from is not brought back.
    m_paste.drop();
    const DocumentStep step(m_steps);
    showPastedTerrain(kp::pasteAsNewTerrain(m_doc, *clip));
}

void ClipboardCommands::showPastedTerrain(const PasteResult& result) {
    if (result.status == PasteStatus::TooManyTiles) {
        tellTooManyTiles(m_prompts, result.tilesNeeded);
        return;
    }
    if (result.status != PasteStatus::Placed)
        return;
    m_terrains.current = result.terrain;
    m_terrains.extent = 0;
    m_window.chooseEditMode(EditMode::Block, false);
    // Comes after the mode change, which is made without keepSelection and so need not leave a
    // selection standing.
    if (result.placed)
        m_blocks.fitted().select(*result.placed);
}

} // namespace kp
