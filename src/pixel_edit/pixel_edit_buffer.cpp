/*
 * Owns the picture being edited and passes each drawing call to the raster functions or fillPix,
 * handing m_observer along with it. It must be given its size by reset before anything is drawn.
 */
#include "pixel_edit/pixel_edit_buffer.h"

#include "pictures/large_picture.h"
#include "pixel_edit/raster.h"
#include "tile_painter/tile_painter.h"

namespace kp {

// A picture of the same size and format is reused with its old pixels. With fill false the caller
// must therefore write every pixel, as drawLayerIntoBuffer does, and should check for a null image
// when memory runs out.
void PixelEditBuffer::reset(int width, int height, bool fill) {
    if (m_image.width() != width || m_image.height() != height || m_image.format() != QImage::Format_RGB32) {
        // The old picture goes first, so the two are never held at once.
        m_image = QImage();
        m_image = largePicture(QSize(width, height));
    }
    if (fill)
        m_image.fill(kEmptyColor);
}

void PixelEditBuffer::setPixel(QPoint p, QRgb colour) {
    // A point outside the picture is ignored; inside, it is a run that starts and ends at the same
    // x.
    if (contains(p))
        raster::fillRun(m_image, p.y(), p.x(), p.x(), colour, m_observer);
}

void PixelEditBuffer::drawLine(QPoint a, QPoint b, int thickness, QRgb colour) {
    raster::drawLine(m_image, a, b, thickness, colour, m_observer);
}

void PixelEditBuffer::drawBox(QPoint topLeft, QPoint bottomRight, int thickness, QRgb border,
                              std::optional<QRgb> fill) {
    raster::drawBox(m_image, topLeft, bottomRight, thickness, border, fill, m_observer);
}

void PixelEditBuffer::drawEllipse(QPointF centre, double rx, double ry, int thickness, QRgb border,
                                  std::optional<QRgb> fill) {
    raster::drawEllipse(m_image, centre, rx, ry, thickness, border, fill, m_observer);
}

FillOutcome PixelEditBuffer::floodFill(QPoint start, QRgb colour, const FillYield& yield,
                                       std::chrono::milliseconds interval) {
    return fillPix(m_image, start, colour, yield, interval, m_observer);
}

} // namespace kp
