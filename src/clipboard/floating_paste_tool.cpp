/*
 * Holds at most one floating paste and carries it from start or lift to its placing or its end. A
 * press marks the paste finished but keeps it until the release, so that the release does not
 * reach other tools; drawing and transforming ignore a finished paste. Placing works on a copy of
 * the document, which replaces the real one only when the outcome is to be kept.
 */
#include "clipboard/floating_paste_tool.h"

#include "canvas/cell_commands.h"
#include "clipboard/cell_paste.h"
#include "clipboard/paste_source.h"

#include <utility>

namespace kp {

namespace {

// The terrain the cells were lifted from: at its old index when it is still there, else wherever it
// went (a copy of a terrain shares its layers, so the old index is tried first).
Terrain* liftedFrom(KpDocument& doc, const LiftedCells& lifted) {
    // Compares the address of the ground layer's block, not its content, so a layer that has since
    // been given another block no longer matches and nothing is emptied.
    const auto same = [&](const Terrain& t) { return t.ground.block() == lifted.ground; };
    if (lifted.terrain >= 0 && lifted.terrain < doc.terrainCount() &&
        same(std::as_const(doc.terrains)[std::size_t(lifted.terrain)]))
        return &doc.terrains[std::size_t(lifted.terrain)];
    for (std::size_t t = 0; t < doc.terrains.size(); ++t)
        if (same(std::as_const(doc.terrains)[t]))
            return &doc.terrains[t];
    return nullptr;
}

} // namespace

// Replaces a paste that already floats; the earlier one's cancelled callback is overwritten
// without being run.
void FloatingPasteTool::start(CellClip clip, QPoint cell, std::function<void()> cancelled) {
    m_paste = FloatingPaste::of(std::move(clip), cell);
    m_cancelled = std::move(cancelled);
    m_host.redrawCanvas();
}

void FloatingPasteTool::lift(CellClip clip, QPoint cell, LiftedCells from) {
    m_paste = FloatingPaste::of(std::move(clip), cell);
    m_paste->lifted = std::move(from);
    m_cancelled = nullptr;
    m_host.redrawCanvas();
}

bool FloatingPasteTool::transform(CellTransform transform) {
    if (!m_paste || m_paste->finished)
        return false;
    FloatingPaste turned = FloatingPaste::of(transformClip(m_paste->clip, transform), m_paste->cell);
    // FloatingPaste::of starts with no lifted cells, so they are carried over; otherwise placing a
    // turned copy would leave the originals in the terrain. m_cancelled belongs to the same paste
    // and stays.
    turned.lifted = std::move(m_paste->lifted);
    m_paste = std::move(turned);
    m_host.redrawCanvas();
    return true;
}

bool FloatingPasteTool::cancel() {
    if (!m_paste)
        return false;
    // A paste already placed or given up only waits for its release.
    const bool floating = !m_paste->finished;
    m_paste.reset();
    m_host.redrawCanvas();
    if (floating)
        tellCancelled();
    return true;
}

void FloatingPasteTool::tellCancelled() {
    // Moved into a local first, so a callback that starts or drops a paste cannot destroy the
    // function while it runs, and it runs once at most.
    const std::function<void()> cancelled = std::move(m_cancelled);
    m_cancelled = nullptr;
    if (cancelled)
        cancelled();
}

bool FloatingPasteTool::mouse(const CanvasMouseEvent& event) {
    if (!m_paste)
        return false;
    // Dropped without the callback, and false lets the same event go on to the other tools.
    if (!floats()) {
        drop();
        return false;
    }
    const QPoint cell = m_host.mapping().cellAt(event.pos);
    // Everything up to and including the release is swallowed, so the end of the click cannot act
    // as input for another tool.
    if (m_paste->finished) {
        if (event.kind == MouseEventKind::Release)
            m_paste.reset();
        return true;
    }
    if (event.kind == MouseEventKind::Move) {
        if (cell != m_paste->cell) {
            m_paste->cell = cell;
            m_host.redrawCanvas();
        }
        return true;
    }
    if (event.kind != MouseEventKind::Press)
        return true;
    m_paste->finished = true;
    if (event.buttons == kLeftButton) {
        // Cleared before placing, so a placed paste cannot later be reported as given up.
        m_cancelled = nullptr;
        place(cell);
    }
    m_host.redrawCanvas();
    // Runs last because the callback may change the mode or the paste, and nothing after it reads
    // m_paste.
    if (event.buttons != kLeftButton)
        tellCancelled();
    return true;
}

void FloatingPasteTool::place(QPoint cell) {
    PasteResult result;
    {
        const DocumentStep step(m_steps);
        // The lifted cells are emptied on a copy that shares the document, so a refused paste leaves
        // them where they were.
        KpDocument work = m_doc;
        bool emptied = false;
        if (const auto& lifted = m_paste->lifted)
            if (Terrain* from = liftedFrom(work, *lifted))
                emptied = deleteSelectedCells(*from, lifted->cells);
        // Pasting after the emptying lets the copy land on cells it was lifted from: moved one
        // column right, it overwrites the overlap instead of being emptied itself.
        result = pasteCells(work, m_terrains.current, m_paste->clip, cell);
        // Lifted cells placed wholly outside the terrain are still removed from it, as the emptied
        // copy is kept. With nothing emptied, or with too many tiles, work is discarded and the
        // document stays untouched.
        if (result.status == PasteStatus::Placed ||
            (emptied && result.status == PasteStatus::NothingPlaced))
            m_doc = std::move(work);
    }
    if (result.status == PasteStatus::TooManyTiles) {
        tellTooManyTiles(m_prompts, result.tilesNeeded);
    } else if (result.placed) {
        // Fitted to the terrain as it stands after the paste, before the placed mask, which has
        // that terrain's size, is selected.
        m_blocks.fitTo(m_host.terrain());
        m_blocks.select(*result.placed);
    }
}

void FloatingPasteTool::drawOver(QImage& canvas) const {
    if (m_paste && !m_paste->finished && floats())
        drawFloatingPaste(canvas, m_host.mapping(), *m_paste);
}

std::optional<KpDocument> FloatingPasteTool::shownDocument() const {
    if (!m_paste || m_paste->finished || !m_paste->lifted || !floats())
        return std::nullopt;
    KpDocument shown = m_doc;
    Terrain* from = liftedFrom(shown, *m_paste->lifted);
    // Also nothing when the source terrain can't be found or no cell was emptied: the document
    // then looks the same as this copy would.
    if (!from || !deleteSelectedCells(*from, m_paste->lifted->cells))
        return std::nullopt;
    return shown;
}

} // namespace kp
