#include "viewport.h"

#include "terrain.h"

#include <algorithm>
#include <cmath>

namespace kp {

namespace {

// Whole cells that fit in a span; the division truncates toward zero, so a span below 0 gives 0.
int wholeCells(int span) {
    return span / kCellSide;
}

std::optional<int> pageStep(int cells) {
    return cells > 0 ? std::optional<int>(cells) : std::nullopt;
}

// A pointer coordinate goes to the nearest whole pixel (ties to even) before it is divided. Far-off
// positions are bounded first so the conversion to int stays defined.
int wholePixel(qreal coordinate) {
    return int(std::nearbyint(std::clamp(coordinate, -1.0e9, 1.0e9)));
}

} // namespace

ViewportLayout computeViewport(QSize canvas, const Terrain* current) {
    const int spanX = canvas.width() - kScrollBarSize;
    const int spanY = canvas.height() - kScrollBarSize;

    ViewportLayout layout;
    layout.verticalBar = QRect(spanX, 0, kScrollBarSize, std::max(0, spanY));
    layout.horizontalBar = QRect(0, spanY, std::max(0, spanX), kScrollBarSize);
    layout.corner = QRect(spanX, spanY, kScrollBarSize, kScrollBarSize);
    if (!current)
        return layout;

    const int columns = wholeCells(spanX);
    const int rows = wholeCells(spanY);
    layout.hMaximum = std::max(0, int(current->width) - columns);
    layout.vMaximum = std::max(0, int(current->height) - rows);
    layout.hPageStep = pageStep(columns);
    layout.vPageStep = pageStep(rows);
    return layout;
}

QPoint pointerCell(QPointF pos, int h, int v) {
    return {h + wholePixel(pos.x()) / kCellSide, v + wholePixel(pos.y()) / kCellSide};
}

} // namespace kp
