#include "tile_painter/tile_painter.h"

namespace kp {

ColourTable colourTable(const Palette& palette) {
    ColourTable table{};
    for (std::size_t i = 0; i < palette.size(); ++i)
        table[i] = qRgb(palette[i].red, palette[i].green, palette[i].blue);
    return table;
}

QImage withEmptyTransparent(const QImage& picture) {
    QImage out = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if (line[x] == kEmptyColor)
                line[x] = 0;
    }
    return out;
}

} // namespace kp
