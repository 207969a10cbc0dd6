/*
 * Paints a stored image at the widget's top-left corner over a plain fill; setImage swaps the
 * image and schedules a repaint.
 */
#include "import_export/picture_canvas.h"

#include <QPaintEvent>
#include <QPainter>

namespace kp {

PictureCanvas::PictureCanvas(const QString& name, QColor background, QWidget* parent)
    : QWidget(parent), m_background(background) {
    setObjectName(name);
    // Qt then skips erasing, so paintEvent must fill the whole exposed area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureCanvas::setImage(const QImage& image) {
    m_image = image;
    update();
}

void PictureCanvas::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), m_background);
    painter.drawImage(0, 0, m_image);
}

} // namespace kp
