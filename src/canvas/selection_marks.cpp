#include "selection_marks.h"

#include "viewport.h"

#include <algorithm>

namespace kp {

SelectionMarks::SelectionMarks(const BlockSelection& selection, int h, int v, int width)
    : m_mask(*selection.mask()), m_band(selection.band()), m_tool(selection.tool()), m_h(h), m_v(v),
      m_width(width), m_columns((width + kCellSide - 1) / kCellSide),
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
        m_tints[std::size_t(j)] = tinted(m_h + j, row);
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
// (x, y0) to (x + 32, y0 + 32) inclusive, so it reaches one pixel into its right and lower neighbours.
void SelectionMarks::outlineLine(QRgb* line, int y, int row) const {
    const int y0 = (row - m_v) * kCellSide;
    const bool edge = y == y0 || y == y0 + kCellSide;
    for (int column = m_h - 1; column < m_h + m_columns; ++column) {
        if (!outlined(column, row))
            continue;
        const int x0 = (column - m_h) * kCellSide;
        if (edge) {
            span(line, x0, x0 + kCellSide, kDroppedCellColor);
        } else {
            dot(line, x0, kDroppedCellColor);
            dot(line, x0 + kCellSide, kDroppedCellColor);
        }
    }
}

void SelectionMarks::bandLine(QRgb* line, int y) const {
    const int x0 = (m_band.left - m_h) * kCellSide;
    const int x1 = (m_band.right - m_h) * kCellSide + kCellSide - 1;
    const int y0 = (m_band.top - m_v) * kCellSide;
    const int y1 = (m_band.bottom - m_v) * kCellSide + kCellSide - 1;
    if (y == y0 || y == y1) {
        span(line, x0, x1, kBandColor);
    } else if (y > y0 && y < y1) {
        dot(line, x0, kBandColor);
        dot(line, x1, kBandColor);
    }
}

void SelectionMarks::markLine(QRgb* line, int y) {
    const int row = m_v + y / kCellSide;
    if (row != m_tintRow)
        loadTints(row);
    for (int j = 0; j < m_columns; ++j) {
        if (!m_tints[std::size_t(j)])
            continue;
        QRgb* cell = line + j * kCellSide;
        const int n = std::min(kCellSide, m_width - j * kCellSide);
        if (n == kCellSide) {
            // A whole cell: a fixed count the compiler turns into a few vector operations.
            for (int x = 0; x < kCellSide; ++x)
                cell[x] |= kTintBits;
        } else {
            for (int x = 0; x < n; ++x)
                cell[x] |= kTintBits;
        }
    }
    if (m_outlines) {
        outlineLine(line, y, row);
        if (y % kCellSide == 0)
            outlineLine(line, y, row - 1);
    }
    if (m_band.inProgress)
        bandLine(line, y);
}

} // namespace kp
