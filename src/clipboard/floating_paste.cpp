/*
 * Draws a floating paste straight onto the canvas image, touching only the canvas pixels it
 * covers. Each canvas row is mapped back to a clip row and a row within the tile, then walked cell
 * by cell so that tile lookups happen once per cell and row. The outline goes on last, over the
 * tiles.
 */
#include "clipboard/floating_paste.h"

#include <QPainter>

#include <algorithm>
#include <array>

namespace kp {

namespace {

// qRgb sets alpha to 255, which lets palette colours be compared directly with the key colour
// below.
QRgb opaqueColour(const PaletteEntry& e) {
    return qRgb(e.red, e.green, e.blue);
}

} // namespace

FloatingPaste FloatingPaste::of(CellClip clip, QPoint cell) {
    FloatingPaste paste;
    paste.clip = std::move(clip);
    paste.cell = cell;
    return paste;
}

QSize FloatingPaste::pixelSize() const {
    return QSize(clip.width * kTileSide, clip.height * kTileSide);
}

void drawFloatingPaste(QImage& canvas, const CanvasMapping& map, const FloatingPaste& paste) {
    const CellClip& clip = paste.clip;
    const QRect area = map.canvasRect(QRect(paste.cell * kTileSide, paste.pixelSize()));
    // Only what the canvas shows is drawn, straight from the clip's cells at the zoom: no picture of the
    // whole copy (a 255 x 255 copy would be 266 MB of it) is ever made.
    const QRect shown = area.intersected(canvas.rect());
    // On a canvas of another format the tiles are skipped, since the rows are written as QRgb
    // values; the outline is still drawn.
    if (!shown.isEmpty() && canvas.format() == QImage::Format_RGB32) {
        std::array<QRgb, 256> colours{};
        for (std::size_t i = 0; i < 256; ++i)
            colours[i] = opaqueColour(clip.palette[i]);
        const QRgb key = qRgb(88, 0, 0); // the top layer's see-through colour
        const int zoom = map.zoom;
        for (int y = shown.top(); y <= shown.bottom(); ++y) {
            // Offsets count from area, not shown, so a paste partly off the canvas starts at the
            // right tile row. At zoom 2, 70 canvas pixels below the top gives py 35, which is row
            // 1, tile row 3.
            const int py = (y - area.top()) / zoom, row = py / kTileSide, inTile = py % kTileSide;
            auto* line = reinterpret_cast<QRgb*>(canvas.scanLine(y));
            for (int x = shown.left(); x <= shown.right();) {
                // With area.left() -20 and zoom 2, x = 0 gives px 10 in column 0, and the cell
                // ends at -20 + 64 = 44, where the next one starts.
                const int px = (x - area.left()) / zoom, column = px / kTileSide;
                // The canvas pixels of this cell on this row.
                const int cellEnd =
                    std::min(shown.right() + 1, area.left() + (column + 1) * kTileSide * zoom);
                const CellClip::Cell& cell = clip.at(column, row);
                if (cell.selected && (cell.ground >= 0 || cell.top >= 0)) {
                    const std::uint8_t* ground =
                        cell.ground >= 0 ? clip.tiles[std::size_t(cell.ground)].data() + inTile * kTileSide
                                         : nullptr;
                    const std::uint8_t* top =
                        cell.top >= 0 ? clip.tiles[std::size_t(cell.top)].data() + inTile * kTileSide
                                      : nullptr;
                    for (int cx = x; cx < cellEnd; ++cx) {
                        const int inRow = (cx - area.left()) / zoom % kTileSide;
                        // The key is matched by colour, not by index, so every palette entry of
                        // that colour is see-through in the top layer. Where the top gives nothing
                        // and there is no ground tile, the canvas pixel stays.
                        if (top && colours[top[inRow]] != key)
                            line[cx] = colours[top[inRow]];
                        else if (ground)
                            line[cx] = colours[ground[inRow]];
                    }
                }
                x = cellEnd;
            }
        }
    }
    QPainter painter(&canvas);
    painter.setPen(QPen(QColor::fromRgb(kFloatingPasteOutline), 1));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen draws a rectangle one pixel wider and higher than its size, hence the -1 to
    // keep the outline inside the area.
    painter.drawRect(area.adjusted(0, 0, -1, -1));
}

} // namespace kp
