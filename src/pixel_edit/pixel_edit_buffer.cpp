#include "pixel_edit_buffer.h"

#include "raster.h"
#include "tile_painter.h"

namespace kp {

void PixelEditBuffer::reset(int width, int height, bool fill) {
    if (m_image.width() != width || m_image.height() != height || m_image.format() != QImage::Format_RGB32)
        m_image = QImage(width, height, QImage::Format_RGB32);
    if (fill)
        m_image.fill(kEmptyColor);
}

void PixelEditBuffer::setPixel(QPoint p, QRgb colour) {
    if (contains(p))
        reinterpret_cast<QRgb*>(m_image.scanLine(p.y()))[p.x()] = colour;
}

void PixelEditBuffer::drawLine(QPoint a, QPoint b, int thickness, QRgb colour) {
    raster::drawLine(m_image, a, b, thickness, colour);
}

void PixelEditBuffer::drawBox(QPoint topLeft, QPoint bottomRight, int thickness, QRgb border,
                              std::optional<QRgb> fill) {
    raster::drawBox(m_image, topLeft, bottomRight, thickness, border, fill);
}

void PixelEditBuffer::drawEllipse(QPointF centre, double rx, double ry, int thickness, QRgb border,
                                  std::optional<QRgb> fill) {
    raster::drawEllipse(m_image, centre, rx, ry, thickness, border, fill);
}

} // namespace kp
