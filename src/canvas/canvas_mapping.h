#pragma once

#include <QPoint>
#include <QPointF>
#include <QRect>

#include <array>

namespace kp {

// The canvas's zoom factors, smallest first; the editor starts at the first.
constexpr std::array<int, 5> kZoomLevels{1, 2, 4, 8, 16};

bool isZoomLevel(int zoom);
// The next level up or down, or the same one at either end.
int zoomedIn(int zoom);
int zoomedOut(int zoom);

// Division rounding toward minus infinity, for positions left of or above the canvas.
constexpr int floorDiv(int a, int b) {
    const int q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// The one mapping between canvas positions and the terrain picture, used by every tool. Scroll values
// count steps of 32 screen pixels at every zoom: value s puts pixel 32 s of the zoomed picture at the
// canvas's edge. A terrain pixel is zoom x zoom canvas pixels and a cell 32 zoom.
struct CanvasMapping {
    int h = 0;
    int v = 0;
    int zoom = 1;

    // The zoomed picture's pixel at the canvas origin.
    QPoint zoomedOrigin() const;
    // The terrain pixel at the canvas origin (exact: every zoom level divides 32).
    QPoint pictureOrigin() const;

    // The terrain pixel under a canvas pixel.
    QPoint pixelAt(QPoint canvas) const;
    // The cell under a canvas position, rounded to a whole canvas pixel first; not clamped. Left of or
    // above the canvas, the cell at its edge less the whole zoomed cells between, as at 1x.
    QPoint cellAt(QPointF canvas) const;
    // A terrain pixel as the drawing tools see it: relative to the pixel at the canvas origin, in
    // picture pixels. At 1x that is the canvas pixel itself.
    QPoint toolPoint(QPoint canvas) const { return pixelAt(canvas) - pictureOrigin(); }

    // The canvas pixel where a terrain pixel's square begins, and the canvas area of a rectangle of
    // terrain pixels.
    QPoint canvasOf(QPoint pixel) const;
    QRect canvasRect(QRect pixels) const;
    int cellSide() const;
};

// A pointer coordinate goes to the nearest whole pixel (ties to even) before it is divided.
int wholeCanvasPixel(qreal coordinate);

// The scroll value at the new zoom that keeps the terrain point under canvas coordinate anchor where
// it was as closely as whole steps allow, clamped into 0 ... maximum.
int anchoredScroll(int scroll, int anchor, int oldZoom, int newZoom, int maximum);

} // namespace kp
