/*
 * Draws the outlines of flagged cells into one canvas line. markLine() finds the cell row under
 * the line and the columns touching the canvas, then fills whole cell widths on a row's outer
 * lines and two short pieces on the others. span() clips, so cells cut by the canvas edge need no
 * special case.
 */
#include "canvas/odd_cell_marks.h"

#include <algorithm>

namespace kp {

namespace {
constexpr int kOutline = 2;
} // namespace

// The flags are held by reference and must outlive this object.
OddCellMarks::OddCellMarks(const std::vector<std::uint8_t>& flags, int columns, int rows,
                           const CanvasMapping& map, int width)
    : m_flags(flags), m_columns(columns), m_rows(rows), m_side(map.cellSide()),
      m_originX(map.zoomedOrigin().x()), m_originY(map.zoomedOrigin().y()), m_width(width) {}

bool OddCellMarks::flagged(int column, int row) const {
    if (column < 0 || row < 0 || column >= m_columns || row >= m_rows)
        return false;
    const std::size_t at = std::size_t(row) * std::size_t(m_columns) + std::size_t(column);
    return at < m_flags.size() && m_flags[at];
}

void OddCellMarks::span(QRgb* line, int from, int to) const {
    from = std::max(from, 0);
    to = std::min(to, m_width - 1);
    if (from <= to)
        std::fill(line + from, line + to + 1, kOddCellColor);
}

void OddCellMarks::markLine(QRgb* line, int y) const {
    const int row = floorDiv(y + m_originY, m_side);
    if (row < 0 || row >= m_rows)
        return;
    const int inCell = y + m_originY - row * m_side;
    const bool edge = inCell < kOutline || inCell >= m_side - kOutline;
    const int first = std::max(0, floorDiv(m_originX, m_side));
    const int last = std::min(m_columns - 1, floorDiv(m_originX + m_width - 1, m_side));
    for (int column = first; column <= last; ++column) {
        if (!flagged(column, row))
            continue;
        const int x0 = column * m_side - m_originX;
        if (edge) {
            span(line, x0, x0 + m_side - 1);
        } else {
            span(line, x0, x0 + kOutline - 1);
            span(line, x0 + m_side - kOutline, x0 + m_side - 1);
        }
    }
}

} // namespace kp
