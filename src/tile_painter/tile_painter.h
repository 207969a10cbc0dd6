#pragma once

#include "document/bitmap_info.h"
#include "document/tile.h"

#include <QRgb>

#include <array>

namespace kp {

// The canvas background, and the colour that is see-through in the top layer and in thumbnails.
constexpr QRgb kEmptyColor = 0xFF580000; // red 88, green 0, blue 0

// The palette as screen colours, made once per redraw so no pixel looks anything up twice.
using ColourTable = std::array<QRgb, 256>;
ColourTable colourTable(const Palette& palette);

// Tiles of one document as pictures: its colour table and its row order (a negative bitmap-info
// height means a tile's first stored row is its top row, otherwise its bottom row).
class TilePainter {
public:
    TilePainter(const Palette& palette, const BitmapInfoHeader& header)
        : m_colours(colourTable(palette)), m_topDown(header.height < 0) {}

    const ColourTable& colours() const { return m_colours; }
    bool topDown() const { return m_topDown; }

    // The stored row that holds a tile's picture row.
    int storedRow(int pictureRow) const { return m_topDown ? pictureRow : kTileSide - 1 - pictureRow; }

private:
    ColourTable m_colours;
    bool m_topDown;
};

} // namespace kp
