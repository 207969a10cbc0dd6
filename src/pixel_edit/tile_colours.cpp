/*
 * Converts tiles to screen colours on demand: tile() looks up a tile's bytes in the colour table
 * on the first request and returns the same stored pixels afterwards.
 */
#include "pixel_edit/tile_colours.h"

namespace kp {

TileColours::TileColours(const KpDocument& doc, const ColourTable& colours)
    : m_doc(doc), m_colours(colours), m_topDown(doc.bitmapInfo.topDown()),
      m_pixels(new QRgb[doc.tiles.size() * kTileBytes]), m_ready(doc.tiles.size(), false) {}

const QRgb* TileColours::tile(TileRef ref) {
    QRgb* out = m_pixels.get() + std::size_t(ref) * kTileBytes;
    if (m_ready[std::size_t(ref)])
        return out;
    m_ready[std::size_t(ref)] = true;
    const Tile& bytes = m_doc.tiles[std::size_t(ref)];
    for (int row = 0; row < kTileSide; ++row) {
        // Tiles stored bottom row first are flipped, so output row 0 reads stored row kTileSide -
        // 1.
        const int stored = m_topDown ? row : kTileSide - 1 - row;
        const std::uint8_t* in = bytes.data() + stored * kTileSide;
        for (int x = 0; x < kTileSide; ++x)
            out[row * kTileSide + x] = m_colours[in[x]];
    }
    return out;
}

} // namespace kp
