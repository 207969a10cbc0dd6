#include "clipboard/floating_paste_tool.h"

#include "clipboard/cell_paste.h"
#include "clipboard/paste_source.h"

namespace kp {

void FloatingPasteTool::start(CellClip clip, QPoint cell, std::function<void()> cancelled) {
    m_paste = FloatingPaste::of(std::move(clip), cell);
    m_cancelled = std::move(cancelled);
    m_host.redrawCanvas();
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
    const std::function<void()> cancelled = std::move(m_cancelled);
    m_cancelled = nullptr;
    if (cancelled)
        cancelled();
}

bool FloatingPasteTool::mouse(const CanvasMouseEvent& event) {
    if (!m_paste)
        return false;
    if (!floats()) {
        drop();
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
    if (event.buttons == kLeftButton) {
        m_cancelled = nullptr;
        place(cell);
    }
    m_host.redrawCanvas();
    if (event.buttons != kLeftButton)
        tellCancelled();
    return true;
}

void FloatingPasteTool::place(QPoint cell) {
    PasteResult result;
    {
        const DocumentStep step(m_steps);
        result = pasteCells(m_doc, m_terrains.current, m_paste->clip, cell);
    }
    if (result.status == PasteStatus::TooManyTiles) {
        tellTooManyTiles(m_prompts, result.tilesNeeded);
    } else if (result.placed) {
        m_blocks.fitTo(m_host.terrain());
        m_blocks.select(*result.placed);
        m_host.redrawList();
    }
}

void FloatingPasteTool::drawOver(QImage& canvas) const {
    if (m_paste && !m_paste->finished && floats())
        drawFloatingPaste(canvas, m_host.mapping(), *m_paste);
}

} // namespace kp
