#include "clipboard/floating_paste_tool.h"

#include "clipboard/cell_paste.h"
#include "clipboard/paste_source.h"

namespace kp {

void FloatingPasteTool::start(CellClip clip, QPoint cell) {
    m_paste = FloatingPaste::of(std::move(clip), cell);
    m_host.redrawCanvas();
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
