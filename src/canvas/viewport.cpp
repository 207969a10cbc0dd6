/*
 * Works out where the scroll bars go and how far they scroll, and converts between cells and
 * scroll values. The space beside the bars is what counts as visible: computeViewport takes its
 * ranges from it and scrollShowing tests a cell against it. Positions are mapped by CanvasMapping,
 * so pointer hits and scrolling share one conversion.
 */
#include "canvas/viewport.h"

#include "canvas/canvas_mapping.h"
#include "document/terrain.h"

#include <algorithm>

namespace kp {

namespace {

// Whole cells that fit in a span; the division truncates toward zero, so a span below 0 gives 0.
int wholeCells(int span) {
    return span / kCellSide;
}

std::optional<int> pageStep(int cells) {
    return cells > 0 ? std::optional<int>(cells) : std::nullopt;
}

} // namespace

ViewportLayout computeViewport(QSize canvas, const Terrain* current, int zoom) {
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
    // A terrain 10 cells wide at zoom 2 is 20 steps; with 7 whole columns in view the maximum is
    // 13.
    layout.hMaximum = std::max(0, int(current->width) * zoom - columns);
    layout.vMaximum = std::max(0, int(current->height) * zoom - rows);
    layout.hPageStep = pageStep(columns);
    layout.vPageStep = pageStep(rows);
    return layout;
}

QPoint pointerCell(QPointF pos, int h, int v) {
    return CanvasMapping{h, v, 1}.cellAt(pos);
}

QPoint scrollShowing(QPoint cell, const CanvasMapping& mapping, QSize canvas) {
    const QRect square(mapping.canvasOf(cell * kCellSide), QSize(mapping.cellSide(), mapping.cellSide()));
    const QSize view(canvas.width() - kScrollBarSize, canvas.height() - kScrollBarSize);
    // A cell is zoom scroll steps.
    QPoint scroll(mapping.h, mapping.v);
    // QRect::right() is the last column inside the square, hence the >= test: a 32 pixel square at
    // 0 has right 31 and fits a view 32 wide.
    if (square.left() < 0 || square.right() >= view.width())
        scroll.setX(cell.x() * mapping.zoom);
    if (square.top() < 0 || square.bottom() >= view.height())
        scroll.setY(cell.y() * mapping.zoom);
    return scroll;
}

} // namespace kp
