#include "pixel_edit/raster.h"

#include "tile_painter/straight_line.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace kp::raster {

namespace {

// Lets a pixel lying exactly on a boundary count as inside despite rounding in the square roots.
constexpr double kEdge = 1e-9;

// The real x range [lo, hi] of one row that a convex shape covers; empty while lo > hi.
struct Range {
    double lo = std::numeric_limits<double>::infinity();
    double hi = -std::numeric_limits<double>::infinity();

    bool empty() const { return lo > hi; }
    void join(double a, double b) {
        lo = std::min(lo, a);
        hi = std::max(hi, b);
    }
    int firstPixel() const { return int(std::ceil(lo - kEdge)); }
    int lastPixel() const { return int(std::floor(hi + kEdge)); }
};

void fillRange(QImage& image, int y, const Range& r, QRgb colour, WriteObserver* observer) {
    if (!r.empty())
        fillRun(image, y, r.firstPixel(), r.lastPixel(), colour, observer);
}

// Where row y crosses the disc of radius r about c.
void joinDisc(Range& range, QPointF c, double r, double y) {
    const double dy = y - c.y();
    const double s = r * r - dy * dy;
    if (s < 0)
        return;
    const double dx = std::sqrt(s);
    range.join(c.x() - dx, c.x() + dx);
}

// Where row y crosses the band of points within r of segment a-b that lie beside it (not past an end).
void joinBand(Range& range, QPointF a, QPointF b, double r, double y) {
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    const double lengthSquared = dx * dx + dy * dy;
    if (lengthSquared == 0)
        return;
    const double reach = r * std::sqrt(lengthSquared);
    const double ey = y - a.y();
    double lo = -std::numeric_limits<double>::infinity();
    double hi = std::numeric_limits<double>::infinity();
    // Distance from the segment's line: |dx * ey - dy * ex| <= reach, with ex = x - a.x.
    if (dy != 0) {
        const double p = (dx * ey - reach) / dy;
        const double q = (dx * ey + reach) / dy;
        lo = std::max(lo, std::min(p, q));
        hi = std::min(hi, std::max(p, q));
    } else if (std::abs(dx * ey) > reach + kEdge) {
        return;
    }
    // Beside the segment: 0 <= ex * dx + ey * dy <= lengthSquared.
    if (dx != 0) {
        const double p = -ey * dy / dx;
        const double q = (lengthSquared - ey * dy) / dx;
        lo = std::max(lo, std::min(p, q));
        hi = std::min(hi, std::max(p, q));
    } else if (ey * dy < 0 || ey * dy > lengthSquared) {
        return;
    }
    if (lo <= hi)
        range.join(a.x() + lo, a.x() + hi);
}

int firstRow(double y) {
    return int(std::ceil(y - kEdge));
}
int lastRow(double y) {
    return int(std::floor(y + kEdge));
}

// Where row y crosses the ellipse of radii rx, ry about c; nothing when a radius is not positive.
Range ellipseRow(QPointF c, double rx, double ry, double y) {
    Range range;
    if (rx <= 0 || ry <= 0)
        return range;
    const double t = (y - c.y()) / ry;
    const double s = 1 - t * t;
    if (s < -kEdge)
        return range;
    const double dx = rx * std::sqrt(std::max(0.0, s));
    range.join(c.x() - dx, c.x() + dx);
    return range;
}

} // namespace

void fillRun(QImage& image, int y, int x0, int x1, QRgb colour, WriteObserver* observer) {
    if (y < 0 || y >= image.height())
        return;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, image.width() - 1);
    if (x0 > x1)
        return;
    if (observer)
        observer->beforeWrite(y, x0, x1);
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    std::fill(line + x0, line + x1 + 1, colour);
}

void drawLine(QImage& image, QPoint a, QPoint b, int thickness, QRgb colour, WriteObserver* observer) {
    if (thickness <= 1) {
        forEachPointOnLine(a.x(), a.y(), b.x(), b.y(),
                           [&](int x, int y) { fillRun(image, y, x, x, colour, observer); });
        return;
    }
    const double r = thickness / 2.0;
    const int top = std::max(0, firstRow(std::min(a.y(), b.y()) - r));
    const int bottom = std::min(image.height() - 1, lastRow(std::max(a.y(), b.y()) + r));
    for (int y = top; y <= bottom; ++y) {
        Range range;
        joinDisc(range, a, r, y);
        joinDisc(range, b, r, y);
        joinBand(range, a, b, r, y);
        fillRange(image, y, range, colour, observer);
    }
}

void drawBox(QImage& image, QPoint topLeft, QPoint bottomRight, int thickness, QRgb border,
             std::optional<QRgb> fill, WriteObserver* observer) {
    const int x0 = topLeft.x(), y0 = topLeft.y(), x1 = bottomRight.x(), y1 = bottomRight.y();
    if (fill)
        for (int y = std::max(0, y0); y <= std::min(y1, image.height() - 1); ++y)
            fillRun(image, y, x0, x1, *fill, observer);
    // The outline reaches thickness / 2 pixels outside the edge and (thickness - 1) / 2 inside it.
    const int t = std::max(1, thickness);
    const int out = t / 2;
    const int in = (t - 1) / 2;
    const int holeLeft = x0 + in + 1, holeRight = x1 - in - 1;
    const int holeTop = y0 + in + 1, holeBottom = y1 - in - 1;
    for (int y = std::max(0, y0 - out); y <= std::min(y1 + out, image.height() - 1); ++y) {
        if (y >= holeTop && y <= holeBottom && holeLeft <= holeRight) {
            fillRun(image, y, x0 - out, holeLeft - 1, border, observer);
            fillRun(image, y, holeRight + 1, x1 + out, border, observer);
        } else {
            fillRun(image, y, x0 - out, x1 + out, border, observer);
        }
    }
}

void drawEllipse(QImage& image, QPointF centre, double rx, double ry, int thickness, QRgb border,
                 std::optional<QRgb> fill, WriteObserver* observer) {
    const double half = std::max(1, thickness) / 2.0;
    const double outerX = rx + half, outerY = ry + half;
    const double innerX = rx - half, innerY = ry - half;
    const int top = std::max(0, firstRow(centre.y() - outerY));
    const int bottom = std::min(image.height() - 1, lastRow(centre.y() + outerY));
    for (int y = top; y <= bottom; ++y) {
        if (fill)
            fillRange(image, y, ellipseRow(centre, rx, ry, y), *fill, observer);
        const Range outer = ellipseRow(centre, outerX, outerY, y);
        if (outer.empty())
            continue;
        const Range inner = ellipseRow(centre, innerX, innerY, y);
        // Pixels strictly inside the inner ellipse are not outline.
        const int holeFirst = inner.empty() ? 1 : int(std::floor(inner.lo)) + 1;
        const int holeLast = inner.empty() ? 0 : int(std::ceil(inner.hi)) - 1;
        if (holeFirst > holeLast) {
            fillRange(image, y, outer, border, observer);
        } else {
            fillRun(image, y, outer.firstPixel(), holeFirst - 1, border, observer);
            fillRun(image, y, holeLast + 1, outer.lastPixel(), border, observer);
        }
    }
}

} // namespace kp::raster
