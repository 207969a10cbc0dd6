#pragma once

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRgb>

#include <optional>

namespace kp::raster {

// Told of each run of pixels just before it is written (already clipped to the picture), so whoever
// watches can keep the pixels it overwrites; see StrokeRecorder.
class WriteObserver {
public:
    virtual void beforeWrite(int y, int x0, int x1) = 0;

protected:
    ~WriteObserver() = default;
};

// Drawing into a Format_RGB32 picture with exact colours: no anti-aliasing, no blending, clipped to
// the picture. Every shape is laid down as horizontal runs written straight into the scanlines.

// Pixels x0 ... x1 (both included) of row y.
void fillRun(QImage& image, int y, int x0, int x1, QRgb colour, WriteObserver* observer = nullptr);

// A line from a to b (both ends drawn). Thickness 1 is a one-pixel line; a thicker line covers every
// pixel within thickness / 2 of the segment, so its ends are half-circles and a line of no length is a
// filled circle of that diameter.
void drawLine(QImage& image, QPoint a, QPoint b, int thickness, QRgb colour,
              WriteObserver* observer = nullptr);

// The box with corners topLeft and bottomRight (both included): filled first when fill is set, then
// an outline of the given thickness centred on the box's edge.
void drawBox(QImage& image, QPoint topLeft, QPoint bottomRight, int thickness, QRgb border,
             std::optional<QRgb> fill, WriteObserver* observer = nullptr);

// The ellipse with radii rx and ry about centre: filled first when fill is set, then an outline of the
// given thickness centred on the curve (between the ellipses of radii r - t/2 and r + t/2).
void drawEllipse(QImage& image, QPointF centre, double rx, double ry, int thickness, QRgb border,
                 std::optional<QRgb> fill, WriteObserver* observer = nullptr);

} // namespace kp::raster
