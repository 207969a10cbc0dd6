#pragma once

#include <QPoint>
#include <QRect>
#include <QRgb>

namespace kp {

// The line figure `lnDraw` over the canvas: the pen dot under the pointer and the line being dragged.
struct LineFigure {
    bool visible = false;
    QPoint from; // canvas pixels
    QPoint to;
    QRgb colour = 0xFF000000;
    int thickness = 1;
};

// The shape figure `ShpDraw`: the rectangle or oval being dragged. Its box covers the pixels from
// (left, top) to (left + width - 1, top + height - 1).
struct ShapeFigure {
    bool visible = false;
    bool oval = false;
    QRect box; // canvas pixels
    QRgb border = 0xFF000000;
    QRgb fill = 0xFF000000;
    bool solid = false;
    int borderThickness = 1;
};

// Figures shown over the canvas picture; they are never part of the picture itself.
struct CanvasFigures {
    LineFigure lnDraw;
    ShapeFigure ShpDraw;
};

} // namespace kp
