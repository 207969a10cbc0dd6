#pragma once

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>

#include <optional>

namespace kp {

struct CanvasMapping;
struct Terrain;

// A cell is 32 x 32 terrain pixels, and 32 x 32 canvas pixels at 1x; scroll values count steps of 32
// canvas pixels (cells at 1x).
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

// The layout for a canvas of the given inner size showing current at a zoom level, or nothing when
// current is null (empty terrain list or no terrain current). A zoomed terrain is zoom times as many
// steps wide and high.
ViewportLayout computeViewport(QSize canvas, const Terrain* current, int zoom = 1);

// The cell (column, row) under a canvas position at scroll values h and v at 1x. Not clamped: the
// callers decide what a position beside the terrain means. CanvasMapping does this at every zoom.
QPoint pointerCell(QPointF pos, int h, int v);

// The scroll values (h, v) that show a cell on a canvas of the given size, its bars included. A cell is
// in view when its zoomed square lies wholly inside the canvas beside the bars; where it does not, that
// way's value puts the cell at the canvas's edge, and the other value stays.
QPoint scrollShowing(QPoint cell, const CanvasMapping& mapping, QSize canvas);

} // namespace kp
