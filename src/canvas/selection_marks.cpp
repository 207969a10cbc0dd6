/*
 * Marks block mode's state on one canvas line per markLine() call: tints, then outlines, then the
 * band, so later marks cover earlier ones. The tints of a cell row are kept between calls, so
 * lines drawn in order work them out once per row. Outlines appear just while an AndRect band is
 * in progress. span() and dot() clip to the canvas width, so their callers may pass positions
 * outside it.
 */
#include "canvas/selection_marks.h"

#include "canvas/viewport.h"

#include <algorithm>

namespace kp {

// The selection must have a mask, as mask() is dereferenced unchecked; mask and band are held by
// reference and must outlive this object. With origin 40, side 32 and width 100, columns 1 to 4
// touch the canvas, so m_columns is 4.
SelectionMarks::SelectionMarks(const BlockSelection& selection, const CanvasMapping& map, int width)
    : m_mask(*selection.mask()), m_band(selection.band()), m_tool(selection.tool()), m_side(map.cellSide()),
      m_originX(map.zoomedOrigin().x()), m_originY(map.zoomedOrigin().y()), m_width(width),
      m_firstColumn(floorDiv(m_originX, m_side)),
      m_columns(std::max(0, floorDiv(m_originX + width - 1, m_side) - m_firstColumn + 1)),
      m_outlines(selection.band().inProgress && selection.tool() == SelectionTool::AndRect),
      m_tints(std::size_t(std::max(0, m_columns)), 0) {}

bool SelectionMarks::tinted(int column, int row) const {
    const bool selected = m_mask.selected(column, row);
    if (!m_band.inProgress)
        return selected;
    const bool inBand = m_band.contains(column, row);
    switch (m_tool) {
    case SelectionTool::Rect:
    case SelectionTool::OrRect:
        return inBand || selected;
    case SelectionTool::XorRect:
        // Exactly one of the two must hold: a selected cell under the band loses its tint, an
        // unselected one gains it.
        return inBand != selected;
    case SelectionTool::MinusRect:
        return selected && !inBand;
    case SelectionTool::AndRect:
        return selected && inBand;
    case SelectionTool::Block:
        break;
    }
    return selected;
}

bool SelectionMarks::outlined(int column, int row) const {
    return m_mask.selected(column, row) && !m_band.contains(column, row);
}

void SelectionMarks::loadTints(int row) {
    m_tintRow = row;
    for (int j = 0; j < m_columns; ++j)
        m_tints[std::size_t(j)] = tinted(m_firstColumn + j, row);
}

void SelectionMarks::span(QRgb* line, int from, int to, QRgb colour) const {
    from = std::max(from, 0);
    to = std::min(to, m_width - 1);
    if (from <= to)
        std::fill(line + from, line + to + 1, colour);
}

void SelectionMarks::dot(QRgb* line, int x, QRgb colour) const {
    if (x >= 0 && x < m_width)
        line[x] = colour;
}

// The outlines of cells in one cell row that cross canvas line y: a cell at (x, y0) is outlined from
// (x, y0) to (x + side, y0 + side) inclusive, so it reaches one pixel into its right and lower
// neighbours.
void SelectionMarks::outlineLine(QRgb* line, int y, int row) const {
    const int y0 = row * m_side - m_originY;
    const bool edge = y == y0 || y == y0 + m_side;
    // Starts one column early, because that cell's right line can fall on the canvas: with origin
    // 64 and side 32, column 1 has x0 -32 and its right line at 0.
    for (int column = m_firstColumn - 1; column < m_firstColumn + m_columns; ++column) {
        if (!outlined(column, row))
            continue;
        const int x0 = column * m_side - m_originX;
        if (edge) {
            span(line, x0, x0 + m_side, kDroppedCellColor);
        } else {
            dot(line, x0, kDroppedCellColor);
            dot(line, x0 + m_side, kDroppedCellColor);
        }
    }
}

void SelectionMarks::bandLine(QRgb* line, int y) const {
    const int x0 = m_band.left * m_side - m_originX;
    // The last pixel inside the right column: with origin 0 and side 32, columns 1 to 2 span
    // pixels 32 to 95.
    const int x1 = m_band.right * m_side - m_originX + m_side - 1;
    const int y0 = m_band.top * m_side - m_originY;
    const int y1 = m_band.bottom * m_side - m_originY + m_side - 1;
    if (y == y0 || y == y1) {
        span(line, x0, x1, kBandColor);
    } else if (y > y0 && y < y1) {
        dot(line, x0, kBandColor);
        dot(line, x1, kBandColor);
    }
}

void SelectionMarks::markLine(QRgb* line, int y) {
    const int row = floorDiv(m_originY + y, m_side);
    // Lines of the same cell row reuse the loaded tints, so the mask and band must not change
    // between them.
    if (row != m_tintRow)
        loadTints(row);
    const int firstX = m_firstColumn * m_side - m_originX;
    for (int j = 0; j < m_columns; ++j) {
        if (!m_tints[std::size_t(j)])
            continue;
        const int x0 = firstX + j * m_side;
        const int from = std::max(0, x0);
        const int to = std::min(m_width, x0 + m_side);
        QRgb* cell = line + from;
        if (to - from == kCellSide) {
            // A whole cell at 1x: a fixed count the compiler turns into a few vector operations.
            for (int x = 0; x < kCellSide; ++x)
                cell[x] |= kTintBits;
        } else {
            for (int x = 0; x < to - from; ++x)
                cell[x] |= kTintBits;
        }
    }
    if (m_outlines) {
        outlineLine(line, y, row);
        if ((m_originY + y) % m_side == 0)
            outlineLine(line, y, row - 1);
    }
    if (m_band.inProgress)
        bandLine(line, y);
}

} // namespace kp
