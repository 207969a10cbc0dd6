#pragma once

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>

#include <optional>

namespace kp {

struct Terrain;

// A cell is always 32 x 32 canvas pixels; scroll values count cells.
constexpr int kCellSide = 32;
// Width of the vertical bar, height of the horizontal bar and side of the square corner button.
constexpr int kScrollBarSize = 17;

// Where the scroll bars and the corner button go, and the bars' ranges.
struct ViewportLayout {
    QRect verticalBar;
    QRect horizontalBar;
    QRect corner;
    int hMaximum = 0;
    int vMaximum = 0;
    // Unset means the bar keeps its old page step: there is no terrain, or the canvas is too small for
    // one whole cell that way (a page step of 0 would make clicks beside the thumb do nothing).
    std::optional<int> hPageStep;
    std::optional<int> vPageStep;
};

// The layout for a canvas of the given inner size showing current, or nothing when current is null
// (empty terrain list or no terrain current).
ViewportLayout computeViewport(QSize canvas, const Terrain* current);

// The cell (column, row) under a canvas position at scroll values h and v. Not clamped: the callers
// decide what a position beside the terrain means.
QPoint pointerCell(QPointF pos, int h, int v);

} // namespace kp
