/*
 * Works out where each tile of the bank stands in a scrolled grid and draws that grid into an
 * image. TileGridLayout::of turns an area and a tile count into columns and rows, and its other
 * methods work from those numbers alone. Since slot and tileAt use the same arithmetic, a click
 * finds the tile drawn there, provided both use the same area and first row; renderTileGrid takes
 * its area from the image's size. The tile texts and the placing of a tool window are separate
 * helpers, and nothing here keeps state between calls.
 */
#include "tile_bank/tile_grid.h"

#include "tile_painter/tile_painter.h"

#include <QCoreApplication>

#include <algorithm>

namespace kp {

namespace {

// An unused tile shows half way to the background.
QRgb dimmed(QRgb c) {
    // Each channel is the mean with the background's, rounded down: a full 255 over the
    // background's 64 gives 159.
    return qRgb((qRed(c) + qRed(kTileGridBackground)) / 2, (qGreen(c) + qGreen(kTileGridBackground)) / 2,
                (qBlue(c) + qBlue(kTileGridBackground)) / 2);
}

void fillRect(QImage& image, QRect r, QRgb colour) {
    // Clipping first keeps the writes inside the image; a rectangle wholly outside becomes empty
    // and the loop does not run.
    r &= image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::fill(line + r.left(), line + r.right() + 1, colour);
    }
}

void drawTile(QImage& image, QPoint at, const Tile& tile, const ColourTable& colours,
              const TilePainter& painter) {
    // Only the part inside the image is drawn, while rows and columns are still counted from at,
    // so a tile cut off by an edge shows the right part of its picture.
    const QRect r = QRect(at, QSize(kTileSide, kTileSide)) & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const std::uint8_t* row = tile.data() + painter.storedRow(y - at.y()) * kTileSide;
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = r.left(); x <= r.right(); ++x)
            line[x] = colours[row[x - at.x()]];
    }
}

// A 2-pixel frame just inside rect.
void drawFrame(QImage& image, QRect r, QRgb colour) {
    fillRect(image, QRect(r.left(), r.top(), r.width(), 2), colour);
    // QRect's bottom and right are inclusive, so the last two rows start at bottom - 1: rows 34
    // and 35 of a 36-pixel slot at 0.
    fillRect(image, QRect(r.left(), r.bottom() - 1, r.width(), 2), colour);
    fillRect(image, QRect(r.left(), r.top(), 2, r.height()), colour);
    fillRect(image, QRect(r.right() - 1, r.top(), 2, r.height()), colour);
}

} // namespace

// An area of 520 by 440 with 1000 tiles gives 14 columns, 72 rows (the last one partly filled), 12
// visible rows and a last first row of 60. At least one column is kept even in a narrower area,
// since the other methods divide by columns.
TileGridLayout TileGridLayout::of(QSize area, int tileCount) {
    TileGridLayout l;
    l.columns = std::max(1, area.width() / kTileSlot);
    l.rows = (tileCount + l.columns - 1) / l.columns;
    l.visibleRows = std::max(0, area.height() / kTileSlot);
    l.maxFirstRow = std::max(0, l.rows - l.visibleRows);
    return l;
}

QRect TileGridLayout::slot(int tile, int firstRow) const {
    return {tile % columns * kTileSlot, (tile / columns - firstRow) * kTileSlot, kTileSlot, kTileSlot};
}

int TileGridLayout::tileAt(QPoint pos, int firstRow, int tileCount) const {
    // Without the right-hand limit, a point in the strip beyond the last column would count as the
    // first tile of the next row.
    if (pos.x() < 0 || pos.y() < 0 || pos.x() >= columns * kTileSlot)
        return -1;
    const int tile = (pos.y() / kTileSlot + firstRow) * columns + pos.x() / kTileSlot;
    return tile < tileCount ? tile : -1;
}

int TileGridLayout::firstRowShowing(int tile, int firstRow) const {
    const int row = tile / columns;
    if (row < firstRow)
        return row;
    // Scrolling down puts the tile's row at the bottom: with 12 visible rows and first row 0, row
    // 12 gives 1. An area lower than one slot counts as one row, so the tile's own row comes to
    // the top.
    if (row >= firstRow + std::max(1, visibleRows))
        return std::min(maxFirstRow, row - std::max(1, visibleRows) + 1);
    return firstRow;
}

// Left and Right run on across row ends. Up and Down stay put where the column has no tile that
// way: with 14 columns and 20 tiles, Down from 3 gives 17, but from 8 it stays at 8. The page keys
// may overshoot and are clamped to the first or last tile.
int TileGridLayout::tileAfterKey(int tile, int key, int tileCount) const {
    if (tileCount <= 0)
        return tile;
    const int page = columns * std::max(1, visibleRows);
    int next = tile;
    switch (key) {
    case Qt::Key_Left:
        next = tile - 1;
        break;
    case Qt::Key_Right:
        next = tile + 1;
        break;
    case Qt::Key_Up:
        next = tile >= columns ? tile - columns : tile;
        break;
    case Qt::Key_Down:
        next = tile + columns < tileCount ? tile + columns : tile;
        break;
    case Qt::Key_PageUp:
        next = tile - page;
        break;
    case Qt::Key_PageDown:
        next = tile + page;
        break;
    case Qt::Key_Home:
        next = 0;
        break;
    case Qt::Key_End:
        next = tileCount - 1;
        break;
    default:
        return tile;
    }
    return std::clamp(next, 0, tileCount - 1);
}

QString tileToolTip(const TileUses& uses, int tile) {
    // The range check comes before the counts are indexed; a tile outside them gets an empty text.
    if (tile < 0 || tile >= uses.tileCount())
        return {};
    QString text = uses.unused(tile)
                       ? QCoreApplication::translate("kp::TileGrid", "Tile %1: unused").arg(tile)
                       : QCoreApplication::translate("kp::TileGrid", "Tile %1: %2 ground, %3 top uses")
                             .arg(tile)
                             .arg(uses.ground[std::size_t(tile)])
                             .arg(uses.top[std::size_t(tile)]);
    if (uses.repeats(tile))
        text += QCoreApplication::translate("kp::TileGrid", ", same as tile %1")
                    .arg(uses.sameAs[std::size_t(tile)]);
    return text;
}

QString tileSummary(const TileUses& uses) {
    return QCoreApplication::translate("kp::TileGrid",
                                       "%1 of 32,768 tiles, %2 unused, %3 equal to a lower one")
        .arg(uses.tileCount())
        .arg(uses.unusedCount)
        .arg(uses.repeatCount);
}

bool nearTileLimit(int tileCount) {
    // Whole numbers avoid rounding, and 64 bits leave room for the products. With a maximum of
    // 32,768 the first count to warn is 29,492.
    return std::int64_t(tileCount) * 10 > std::int64_t(kMaxTileCount) * 9;
}

void renderTileGrid(QImage& image, const TileGridScene& scene) {
    image.fill(kTileGridBackground);
    // The smaller count keeps every index valid in both the bank and the uses, should they differ
    // in length.
    const int count = std::min<int>(scene.uses.tileCount(), scene.doc.tileCount());
    if (count == 0 || image.isNull())
        return;
    const TilePainter painter(scene.doc.palette(), scene.doc.bitmapInfo.header);
    ColourTable dim;
    // The dimmed palette is made once per picture, so an unused tile costs no more to draw than a
    // used one.
    std::transform(painter.colours().begin(), painter.colours().end(), dim.begin(), dimmed);
    const TileGridLayout layout = TileGridLayout::of(image.size(), count);
    // Rounded up, unlike visibleRows, so that a partly visible bottom row is drawn too: a height
    // of 440 gives 13 rows, not 12.
    const int shownRows = (image.height() + kTileSlot - 1) / kTileSlot;
    const int first = std::min(count, scene.firstRow * layout.columns);
    const int end = std::min(count, (scene.firstRow + shownRows) * layout.columns);
    for (int tile = first; tile < end; ++tile) {
        const QRect slot = layout.slot(tile, scene.firstRow);
        const bool unused = scene.uses.unused(tile);
        drawTile(image, slot.topLeft() + QPoint(kTileInset, kTileInset), scene.doc.tiles[std::size_t(tile)],
                 unused ? dim : painter.colours(), painter);
        if (scene.uses.repeats(tile)) {
            // A small square in the tile's top-right corner, outlined so it shows on any picture.
            const QRect mark(slot.right() - kTileInset - 7, slot.top() + kTileInset, 8, 8);
            fillRect(image, mark, 0xFF000000);
            fillRect(image, mark.adjusted(1, 1, -1, -1), kRepeatMark);
        }
        // The chosen tile is tested first, so its frame wins if it is also in alsoChosen. The
        // 2-pixel frame lies in the slot's inset and leaves the picture's top and left edges
        // uncovered.
        if (tile == scene.chosen)
            drawFrame(image, slot, kChosenFrame);
        else if (std::find(scene.alsoChosen.begin(), scene.alsoChosen.end(), tile) != scene.alsoChosen.end())
            drawFrame(image, slot, kAlsoChosenFrame);
    }
}

} // namespace kp

namespace kp {

// With a screen of 0 to 1919, a main window of 100 to 1499 and a width of 540, the right side
// would end at 2039 and the left side would start at -440, so x becomes 1380, flush with the
// screen's right edge.
QPoint besideMainWindow(QRect mainFrame, QSize size, QRect screen) {
    int x = mainFrame.right() + 1;
    if (x + size.width() - 1 > screen.right()) {
        const int left = mainFrame.left() - size.width();
        x = left >= screen.left() ? left : screen.right() - size.width() + 1;
    }
    // The left and top limits are applied last, so a window larger than the screen keeps its
    // top-left corner visible.
    x = std::max(x, screen.left());
    int y = std::min(mainFrame.top(), screen.bottom() - size.height() + 1);
    y = std::max(y, screen.top());
    return {x, y};
}

} // namespace kp
