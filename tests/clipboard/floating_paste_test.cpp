// The floating paste drawn straight from its cells shows what the picture of the copy (clipPicture)
// drawn over the canvas showed: every zoom, placed partly off the canvas, with the see-through colour of
// the top layer, empty cells and cells not selected.

#include "clipboard/cell_paste.h"
#include "clipboard/floating_paste.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

// A 3 x 2 copy: ground only, top over ground (half see-through), top alone, empty, not selected, ground.
kp::CellClip drawnClip() {
    kp::CellClip clip;
    clip.width = 3;
    clip.height = 2;
    for (std::size_t i = 0; i < 256; ++i)
        clip.palette[i] = {std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i * 7), 0};
    clip.palette[200] = {0, 0, 88, 0}; // red 88: the top layer's see-through colour
    for (int t = 0; t < 3; ++t) {
        kp::Tile tile{};
        for (std::size_t p = 0; p < tile.size(); ++p)
            tile[p] = t == 1 && p % 3 == 0 ? 200 : std::uint8_t(p * (t + 3) + t);
        clip.tiles.push_back(tile);
    }
    using Cell = kp::CellClip::Cell;
    clip.cells = {Cell{true, 0, -1, 1},  Cell{true, 2, 1, 2},    Cell{true, -1, 1, 3},
                  Cell{true, -1, -1, 4}, Cell{false, -1, -1, 0}, Cell{true, 2, -1, 5}};
    return clip;
}

TEST(FloatingPaste, DrawnFromItsCellsAsItsPictureShows) {
    const kp::CellClip clip = drawnClip();
    ASSERT_TRUE(clip.isWellFormed());
    const QImage picture = kp::clipPicture(clip);
    const struct {
        int zoom;
        int h; // scroll steps of 32 screen pixels
        int v;
        QPoint cell;
    } cases[] = {{1, 0, 0, {0, 0}}, {1, 1, 0, {0, 0}},  {2, 0, 0, {1, 1}}, {4, 1, 1, {0, 0}},
                 {8, 0, 0, {0, 0}}, {16, 3, 2, {0, 0}}, {2, 0, 0, {4, 3}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << " scroll " << c.h << "," << c.v << " cell "
                                        << c.cell.x() << "," << c.cell.y());
        const kp::CanvasMapping map{c.h, c.v, c.zoom};
        QImage drawn(300, 200, QImage::Format_RGB32);
        drawn.fill(qRgb(1, 2, 3));
        QImage expected = drawn.copy();
        kp::drawFloatingPaste(drawn, map, kp::FloatingPaste::of(clip, c.cell));
        // What it drew before: the copy's picture scaled over the canvas, then the outline.
        const QRect area = map.canvasRect(QRect(c.cell * kp::kTileSide, picture.size()));
        QPainter painter(&expected);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(area, picture);
        painter.setPen(QPen(QColor::fromRgb(kp::kFloatingPasteOutline), 1));
        painter.drawRect(area.adjusted(0, 0, -1, -1));
        painter.end();
        ASSERT_EQ(drawn, expected);
    }
}

} // namespace
