/*
 * Draws a filled black dot whose diameter is the pen width, in a small fixed-size widget that
 * repaints only when the thickness changes.
 */
#include "pixel_edit/pen_width_sample.h"

#include "pixel_edit/colour_selection.h"

#include <QPainter>

namespace kp {

PenWidthSample::PenWidthSample(QPoint centre, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("lnDW"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Room for the thickest dot; the frame clips what lies outside it.
    const int side = kMaxPenWidth + 2;
    // The widget's pixel side / 2 lands exactly on centre.
    setGeometry(centre.x() - side / 2, centre.y() - side / 2, side, side);
}

void PenWidthSample::setThickness(int thickness) {
    if (thickness == m_thickness)
        return;
    m_thickness = thickness;
    update();
}

void PenWidthSample::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    const double r = m_thickness / 2.0;
    // The added 0.5 moves from the corner of the middle pixel to its centre, so thickness 1,
    // radius 0.5, stays within that one pixel.
    painter.drawEllipse(QPointF(width() / 2, height() / 2) + QPointF(0.5, 0.5), r, r);
}

} // namespace kp
