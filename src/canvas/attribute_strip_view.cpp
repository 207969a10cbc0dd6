/*
 * Draws the icon strip at full size and passes on raw input: pointer positions in strip
 * coordinates and the left and right arrow keys. It keeps no chosen value; whoever receives the
 * signals works that out.
 */
#include "canvas/attribute_strip_view.h"

#include "canvas/attribute_editing.h"
#include "canvas/canvas_renderer.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace kp {

AttributeStripView::AttributeStripView(const QImage& strip, QWidget* parent)
    : QWidget(parent), m_strip(strip) {
    setObjectName(QStringLiteral("pAttr"));
    setFixedSize(kAttributeStripWidth, 32);
    setFocusPolicy(Qt::ClickFocus);
    // Qt skips clearing the background for an opaque widget, so paintEvent has to cover every
    // pixel, which its fillRect does.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void AttributeStripView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgb(kAttributeKeyColor));
    painter.drawImage(0, 0, m_strip);
}

void AttributeStripView::mousePressEvent(QMouseEvent* event) {
    emit pointerPicked(event->position().x());
}

void AttributeStripView::mouseMoveEvent(QMouseEvent* event) {
    // Without this test, moves with no button held would pick values if mouse tracking were turned
    // on.
    if (event->buttons() != Qt::NoButton)
        emit pointerPicked(event->position().x());
}

void AttributeStripView::mouseReleaseEvent(QMouseEvent* event) {
    emit pointerPicked(event->position().x());
}

void AttributeStripView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)
        emit keyPressed(event->key());
    else
        QWidget::keyPressEvent(event);
}

} // namespace kp
