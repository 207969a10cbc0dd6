#pragma once

#include "canvas/canvas_mapping.h"

#include <QRgb>

#include <cstdint>
#include <vector>

namespace kp {

constexpr QRgb kOddCellColor = 0xFFFFFF00; // red 255, green 255, blue 0

// Outlines over the composed canvas, a line at a time, of the cells flagged in a terrain (one byte a
// cell, row by row): two pixels wide and inside the cell, so that neighbouring outlines never meet and
// the grid line between them stays. Cells are the zoomed ones: 32 zoom canvas pixels a side.
class OddCellMarks {
public:
    OddCellMarks(const std::vector<std::uint8_t>& flags, int columns, int rows, const CanvasMapping& map,
                 int width);

    void markLine(QRgb* line, int y) const;

private:
    bool flagged(int column, int row) const;
    void span(QRgb* line, int from, int to) const;

    const std::vector<std::uint8_t>& m_flags;
    int m_columns;
    int m_rows;
    int m_side;
    int m_originX;
    int m_originY;
    int m_width;
};

} // namespace kp
