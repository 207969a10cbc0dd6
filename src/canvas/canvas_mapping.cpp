#include "canvas/canvas_mapping.h"

#include "canvas/viewport.h"

#include <algorithm>
#include <cmath>

namespace kp {

bool isZoomLevel(int zoom) {
    return std::find(kZoomLevels.begin(), kZoomLevels.end(), zoom) != kZoomLevels.end();
}

int zoomedIn(int zoom) {
    const auto next = std::upper_bound(kZoomLevels.begin(), kZoomLevels.end(), zoom);
    return next != kZoomLevels.end() ? *next : kZoomLevels.back();
}

int zoomedOut(int zoom) {
    const auto at = std::lower_bound(kZoomLevels.begin(), kZoomLevels.end(), zoom);
    return at != kZoomLevels.begin() ? *(at - 1) : kZoomLevels.front();
}

int wholeCanvasPixel(qreal coordinate) {
    // Far-off positions are bounded first so the conversion to int stays defined.
    return int(std::nearbyint(std::clamp(coordinate, -1.0e8, 1.0e8)));
}

QPoint CanvasMapping::zoomedOrigin() const {
    return {kCellSide * h, kCellSide * v};
}

QPoint CanvasMapping::pictureOrigin() const {
    return zoomedOrigin() / zoom;
}

int CanvasMapping::cellSide() const {
    return kCellSide * zoom;
}

QPoint CanvasMapping::pixelAt(QPoint canvas) const {
    const QPoint z = zoomedOrigin() + canvas;
    return {floorDiv(z.x(), zoom), floorDiv(z.y(), zoom)};
}

namespace {

// One axis of cellAt. On the canvas the zoomed picture pixel decides; before it, the cell at the edge
// less the whole cells the position lies beyond it (a division toward zero, which at 1x is the cell
// formula h + x / 32).
int cellOnAxis(int origin, int x, int side) {
    if (x >= 0)
        return floorDiv(origin + x, side);
    return floorDiv(origin, side) + x / side;
}

} // namespace

QPoint CanvasMapping::cellAt(QPointF canvas) const {
    const QPoint o = zoomedOrigin();
    return {cellOnAxis(o.x(), wholeCanvasPixel(canvas.x()), cellSide()),
            cellOnAxis(o.y(), wholeCanvasPixel(canvas.y()), cellSide())};
}

QPoint CanvasMapping::canvasOf(QPoint pixel) const {
    return pixel * zoom - zoomedOrigin();
}

QRect CanvasMapping::canvasRect(QRect pixels) const {
    return QRect(canvasOf(pixels.topLeft()), pixels.size() * zoom);
}

int anchoredScroll(int scroll, int anchor, int oldZoom, int newZoom, int maximum) {
    // The anchor's place in the terrain picture, kept as a fraction so zooming in and back out returns.
    const double picture = double(kCellSide * scroll + anchor) / oldZoom;
    const long wanted = std::lround((picture * newZoom - anchor) / kCellSide);
    return int(std::clamp<long>(wanted, 0, std::max(0, maximum)));
}

} // namespace kp
