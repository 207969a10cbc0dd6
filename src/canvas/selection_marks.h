#pragma once

#include "canvas/block_selection.h"
#include "canvas/canvas_mapping.h"

#include <QRgb>

#include <vector>

namespace kp {

constexpr QRgb kBandColor = 0xFFFF0000;        // red 255, green 0, blue 0
constexpr QRgb kDroppedCellColor = 0xFF0000FF; // red 0, green 0, blue 255
constexpr QRgb kTintBits = 0x000000FF;         // OR-ed in: blue becomes 255

// Block mode's marks over the composed canvas, a line at a time: tinted cells, the outlines of the
// cells an intersection would drop, and the band's outline last. Only the cells that touch the canvas
// are looked at; the picture is the one marking every cell of the terrain and clipping would give. Cells
// are the zoomed ones: 32 zoom canvas pixels a side.
class SelectionMarks {
public:
    SelectionMarks(const BlockSelection& selection, const CanvasMapping& map, int width);

    void markLine(QRgb* line, int y);

private:
    bool tinted(int column, int row) const;
    bool outlined(int column, int row) const;
    void loadTints(int row);
    void outlineLine(QRgb* line, int y, int row) const;
    void bandLine(QRgb* line, int y) const;
    void span(QRgb* line, int from, int to, QRgb colour) const;
    void dot(QRgb* line, int x, QRgb colour) const;

    const SelectionMask& m_mask;
    const SelectionBand& m_band;
    SelectionTool m_tool;
    int m_side;    // a cell's side in canvas pixels
    int m_originX; // the zoomed picture's pixel at the canvas origin
    int m_originY;
    int m_width;
    int m_firstColumn; // the cell column at the canvas's left edge
    int m_columns;     // cells that touch the canvas from m_firstColumn on
    bool m_outlines;
    std::vector<std::uint8_t> m_tints;
    int m_tintRow = -1;
};

} // namespace kp
