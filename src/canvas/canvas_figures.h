#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRgb>

#include <functional>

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

// The pixel selection's figure: a dashed outline round the selected pixels, moving along by one pixel
// of its pattern each time dashOffset grows, and a floating patch of pixels shown inside it. Unlike the
// others it is painted at the canvas's own resolution: the outline one canvas pixel wide at every zoom.
constexpr int kSelectionDash = 4; // canvas pixels of each dash and of each gap between
struct SelectionFigure {
    bool visible = false;
    QRect box; // picture pixels, from the one at the canvas origin
    // The floating pixels, or none: a part of them (pixels from the box's top-left) as a picture, so only
    // what the canvas shows is ever made in true colour.
    std::function<QImage(const QRect& part)> patch;
    QRect emptied; // picture pixels shown empty under lifted pixels until they are placed
    int dashOffset = 0;
};

// Figures shown over the canvas picture; they are never part of the picture itself.
struct CanvasFigures {
    LineFigure lnDraw;
    ShapeFigure ShpDraw;
    SelectionFigure selection;
};

} // namespace kp
