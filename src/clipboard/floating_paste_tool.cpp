#include "clipboard/floating_paste_tool.h"

#include "canvas/cell_commands.h"
#include "clipboard/cell_paste.h"
#include "clipboard/paste_source.h"

namespace kp {

void FloatingPasteTool::start(CellClip clip, QPoint cell) {
    m_paste = FloatingPaste::of(std::move(clip), cell);
    m_host.redrawCanvas();
}

void FloatingPasteTool::lift(CellClip clip, QPoint cell, LiftedCells from) {
    m_paste = FloatingPaste::of(std::move(clip), cell);
    m_paste->lifted = std::move(from);
    m_host.redrawCanvas();
}

bool FloatingPasteTool::transform(CellTransform transform) {
    if (!m_paste || m_paste->finished)
        return false;
    FloatingPaste turned = FloatingPaste::of(transformClip(m_paste->clip, transform), m_paste->cell);
    turned.lifted = std::move(m_paste->lifted);
    m_paste = std::move(turned);
    m_host.redrawCanvas();
    return true;
}

bool FloatingPasteTool::cancel() {
    if (!m_paste)
        return false;
    m_paste.reset();
    m_host.redrawCanvas();
    return true;
}

bool FloatingPasteTool::mouse(const CanvasMouseEvent& event) {
    if (!m_paste)
        return false;
    if (!floats()) {
        m_paste.reset();
        return false;
    }
    const QPoint cell = m_host.mapping().cellAt(event.pos);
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
    if (event.buttons == kLeftButton)
        place(cell);
    m_host.redrawCanvas();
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
        if (const auto& lifted = m_paste->lifted;
            lifted && lifted->terrain >= 0 && lifted->terrain < work.terrainCount())
            emptied = deleteSelectedCells(work.terrains[std::size_t(lifted->terrain)], lifted->cells);
        result = pasteCells(work, m_terrains.current, m_paste->clip, cell);
        if (result.status == PasteStatus::Placed ||
            (emptied && result.status == PasteStatus::NothingPlaced)) {
            work.modified = true;
            m_doc = std::move(work);
        }
    }
    if (result.status == PasteStatus::TooManyTiles) {
        tellTooManyTiles(m_prompts, result.tilesNeeded);
    } else if (result.placed) {
        m_blocks.fitTo(m_host.terrain());
        m_blocks.select(*result.placed);
        m_host.redrawList();
    } else if (m_paste->lifted) {
        m_host.redrawList();
    }
}

void FloatingPasteTool::drawOver(QImage& canvas) const {
    if (m_paste && !m_paste->finished && floats())
        drawFloatingPaste(canvas, m_host.mapping(), *m_paste);
}

} // namespace kp
