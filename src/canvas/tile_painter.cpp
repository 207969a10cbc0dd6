/*
 * Turns a palette into ready pixel values and paints 32 x 32 tiles through such a table, clipped
 * to the target image.
 */
#include "tile_painter.h"

#include <algorithm>

namespace kp {

ColourTable colourTable(const Palette& palette) {
    ColourTable table{};
    for (std::size_t i = 0; i < palette.size(); ++i)
        table[i] = qRgb(palette[i].red, palette[i].green, palette[i].blue);
    return table;
}

void TilePainter::draw(QImage& target, int x, int y, const Tile& tile, TileKey key) const {
    // At x = -5 the columns run from 5; a tile wholly outside gives an empty range and paints
    // nothing.
    const int x0 = std::max(0, -x), x1 = std::min(kTileSide, target.width() - x);
    const int y0 = std::max(0, -y), y1 = std::min(kTileSide, target.height() - y);
    for (int row = y0; row < y1; ++row) {
        const std::uint8_t* src = tile.data() + storedRow(row) * kTileSide;
        auto* dst = reinterpret_cast<QRgb*>(target.scanLine(y + row)) + x;
        if (key == TileKey::Opaque) {
            for (int col = x0; col < x1; ++col)
                dst[col] = m_colours[src[col]];
        } else {
            for (int col = x0; col < x1; ++col) {
                const QRgb c = m_colours[src[col]];
                // The test is on the colour, not the index, so any palette entry of that colour is
                // see-through.
                if (c != kEmptyColor)
                    dst[col] = c;
            }
        }
    }
}

} // namespace kp
