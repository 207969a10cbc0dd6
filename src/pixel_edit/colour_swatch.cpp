/*
 * Fills the whole widget with whatever colour the source returns at that moment, so a changed
 * colour shows only at the next repaint.
 */
#include "pixel_edit/colour_swatch.h"

#include <QPainter>

namespace kp {

ColourSwatch::ColourSwatch(const char* name, const char* tooltip, QWidget* parent) : QWidget(parent) {
    setObjectName(QString::fromLatin1(name));
    setToolTip(tr(tooltip));
    // paintEvent covers every pixel, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ColourSwatch::setSource(std::function<QRgb()> source) {
    m_source = std::move(source);
    update();
}

void ColourSwatch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgb(colour()));
}

} // namespace kp
