#pragma once

#include "pixel_edit/flood_fill.h"
#include "pixel_edit/raster.h"

#include <QImage>
#include <QPoint>
#include <QRgb>

#include <optional>

namespace kp {

// The off-screen true-colour picture of one terrain layer while its pixels are edited: 32 pixels per
// cell each way, Format_RGB32, so every colour is kept exactly. Pixels of no tile hold kEmptyColor.
class PixelEditBuffer {
public:
    // Reading outside the picture gives this, which equals no pixel's colour (pixels are opaque).
    static constexpr QRgb kOutside = 0x00000000;

    // Sizes the picture and fills it with kEmptyColor (or leaves the pixels undefined when the caller
    // writes every one of them); the memory is kept when the size stays.
    void reset(int width, int height, bool fill = true);
    // Gives the memory back; the picture is null until the next reset.
    void release() { m_image = QImage(); }

    bool isNull() const { return m_image.isNull(); }
    int width() const { return m_image.width(); }
    int height() const { return m_image.height(); }
    bool contains(QPoint p) const { return m_image.rect().contains(p); }

    QRgb pixel(QPoint p) const {
        return contains(p) ? reinterpret_cast<const QRgb*>(m_image.constScanLine(p.y()))[p.x()] : kOutside;
    }
    void setPixel(QPoint p, QRgb colour);

    // The drawing primitives, with a pen width; see raster.h.
    void drawLine(QPoint a, QPoint b, int thickness, QRgb colour);
    void drawBox(QPoint topLeft, QPoint bottomRight, int thickness, QRgb border, std::optional<QRgb> fill);
    void drawEllipse(QPointF centre, double rx, double ry, int thickness, QRgb border,
                     std::optional<QRgb> fill);
    // The flood fill; see flood_fill.h.
    FillOutcome floodFill(QPoint start, QRgb colour, const FillYield& yield = {},
                          std::chrono::milliseconds interval = std::chrono::milliseconds(15));

    // Every write of the drawing methods above is told to the observer first, so a stroke can be
    // undone; writes through image() are not (they are whole-picture work outside strokes).
    void setWriteObserver(raster::WriteObserver* observer) { m_observer = observer; }

    const QImage& image() const { return m_image; }
    QImage& image() { return m_image; }

private:
    QImage m_image;
    raster::WriteObserver* m_observer = nullptr;
};

} // namespace kp
