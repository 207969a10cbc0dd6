// Rectangle and oval: a rubber band while dragging, the shape itself on release.

#include "pixel_edit/tools.h"

#include <algorithm>

namespace kp {

void ShapeTool::press(ToolContext& context, const ToolEvent& event) const {
    context.shapeAnchor = event.canvas;
    ShapeFigure& shape = context.figures.ShpDraw;
    shape.oval = oval();
    shape.box = QRect(event.canvas, QSize(1, 1));
    shape.border = context.drawColour;
    shape.fill = context.secondaryColour;
    shape.solid = context.fillShapes;
    shape.borderThickness = context.penWidth;
    shape.visible = true;
    context.figuresChanged = true;
}

void ShapeTool::move(ToolContext& context, const ToolEvent& event) const {
    const QPoint anchor = context.shapeAnchor;
    const int dx = event.canvas.x() - anchor.x();
    const int dy = event.canvas.y() - anchor.y();
    QRect& box = context.figures.ShpDraw.box;
    box = QRect(dx > 0 ? anchor.x() : event.canvas.x(), dy > 0 ? anchor.y() : event.canvas.y(), std::abs(dx),
                std::abs(dy));
    context.figuresChanged = true;
}

void ShapeTool::release(ToolContext& context, const ToolEvent&) const {
    ShapeFigure& shape = context.figures.ShpDraw;
    if (!shape.visible)
        return;
    shape.visible = false;
    context.figuresChanged = true;
    // The band covers width x height pixels, so the shape's far edge is one pixel in from the band's
    // end. A band of no width or height makes a shape of none.
    const int w = std::max(0, shape.box.width() - 1);
    const int h = std::max(0, shape.box.height() - 1);
    const QPoint topLeft = shape.box.topLeft() + context.offset;
    const std::optional<QRgb> fill = shape.solid ? std::optional<QRgb>(shape.fill) : std::nullopt;
    if (shape.oval)
        context.buffer.drawEllipse(QPointF(topLeft) + QPointF(w / 2.0, h / 2.0), w / 2.0, h / 2.0,
                                   context.penWidth, shape.border, fill);
    else
        context.buffer.drawBox(topLeft, topLeft + QPoint(w, h), context.penWidth, shape.border, fill);
    context.redraw = true;
}

} // namespace kp
