#include "terrain_list/terrain_list_painter.h"

#include "tile_painter/tile_painter.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace kp {

namespace {

constexpr QRgb kHighlightColor = 0xFF0000FF; // red 0, green 0, blue 255
constexpr QRgb kFrameColor = 0xFF808080;     // red 128, green 128, blue 128
constexpr int kMinDrawnThumbnailHeight = 10;

QRgb* row(QImage& image, int y) {
    return reinterpret_cast<QRgb*>(image.scanLine(y));
}

// Fills the rectangle with corners (x0, y0) and (x1, y1), both included, clipped to the image.
void fillBox(QImage& image, int x0, int y0, int x1, int y1, QRgb colour) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, image.width() - 1);
    y1 = std::min(y1, image.height() - 1);
    for (int y = y0; y <= y1; ++y)
        std::fill(row(image, y) + x0, row(image, y) + x1 + 1, colour);
}

// The one-pixel outline of the rectangle with corners (x0, y0) and (x1, y1), both included.
void outlineBox(QImage& image, int x0, int y0, int x1, int y1, QRgb colour) {
    fillBox(image, x0, y0, x1, y0, colour);
    fillBox(image, x0, y1, x1, y1, colour);
    fillBox(image, x0, y0, x0, y1, colour);
    fillBox(image, x1, y0, x1, y1, colour);
}

// Text in the list's font whose first line's cell has its top-left corner at (0, y).
void writeLines(QImage& image, int y, std::initializer_list<QString> lines, const TerrainListLook& look) {
    QPainter painter(&image);
    painter.setFont(look.font);
    painter.setPen(look.text);
    const QFontMetrics metrics = painter.fontMetrics();
    for (const QString& line : lines) {
        painter.drawText(QPoint(0, y + metrics.ascent()), line);
        y += metrics.lineSpacing();
    }
}

// The size a terrain's picture is shown at in a slot: its own size when it fits the thumbnail area,
// otherwise shrunk evenly (never enlarged) until it fits both ways.
QSize thumbnailSize(const Terrain& terrain, int listWidth, int thumbnailHeight) {
    const int width = kTileSide * terrain.width;
    const int height = kTileSide * terrain.height;
    if (width <= listWidth && height <= thumbnailHeight)
        return {width, height};
    float scale = float(thumbnailHeight) / float(height);
    if (scale > 1.0f)
        scale = 1.0f;
    const float widthScale = float(listWidth) / float(width);
    if (widthScale < scale)
        scale = widthScale;
    return {int(std::lround(scale * float(width))), int(std::lround(scale * float(height)))};
}

// Draws the top layer over the ground at (0, top), sampling the nearest terrain pixel for every pixel
// of the shown size. EmptyColor pixels of either layer and cells without tiles leave the target alone.
void drawThumbnail(QImage& target, int top, QSize shown, const Terrain& terrain, const KpDocument& document,
                   const TilePainter& tiles) {
    if (shown.isEmpty())
        return;
    const int sourceWidth = kTileSide * terrain.width;
    const int sourceHeight = kTileSide * terrain.height;
    const int tileCount = document.tileCount();
    const ColourTable& colours = tiles.colours();
    // A damaged file can hold references outside the bank; those cells draw nothing.
    const auto pixelOf = [&](TileRef ref, int offset) -> QRgb {
        if (ref < 0 || ref >= tileCount)
            return kEmptyColor;
        return colours[document.tiles[std::size_t(ref)][std::size_t(offset)]];
    };
    const int y0 = std::max(0, -top);
    const int y1 = std::min(shown.height(), target.height() - top);
    const int x1 = std::min(shown.width(), target.width());
    for (int dy = y0; dy < y1; ++dy) {
        // Pixel centres map onto pixel centres, so an unscaled picture is copied one to one.
        const int sy = (2 * dy + 1) * sourceHeight / (2 * shown.height());
        const std::size_t cellRow = std::size_t(sy / kTileSide) * terrain.width;
        const int rowOffset = tiles.storedRow(sy % kTileSide) * kTileSide;
        const TileRef* ground = terrain.ground.data() + cellRow;
        const TileRef* upper = terrain.top.data() + cellRow;
        QRgb* out = row(target, top + dy);
        // sx = (2 dx + 1) * sourceWidth / (2 * shown width), stepped without a division per pixel.
        const int denominator = 2 * shown.width();
        const int wholeStep = 2 * sourceWidth / denominator, partStep = 2 * sourceWidth % denominator;
        int sx = sourceWidth / denominator, remainder = sourceWidth % denominator;
        for (int dx = 0; dx < x1; ++dx) {
            const int cell = sx / kTileSide;
            const int offset = rowOffset + sx % kTileSide;
            QRgb colour = pixelOf(upper[cell], offset);
            if (colour == kEmptyColor)
                colour = pixelOf(ground[cell], offset);
            if (colour != kEmptyColor)
                out[dx] = colour;
            sx += wholeStep;
            remainder += partStep;
            if (remainder >= denominator) {
                remainder -= denominator;
                ++sx;
            }
        }
    }
}

} // namespace

QString terrainCaption(int index, const Terrain& terrain) {
    return QStringLiteral(" %1 : %2 x %3 ").arg(index).arg(int(terrain.width)).arg(int(terrain.height));
}

void paintTerrainList(QImage& target, const KpDocument& document, const TerrainSelection& selection,
                      ListGeometry& geometry, int firstIndex, const TerrainListLook& look) {
    Q_ASSERT(target.depth() == 32);
    if (target.isNull() || target.depth() != 32)
        return;
    target.fill(look.background.rgb());
    const int count = document.terrainCount();
    if (count == 0) {
        writeLines(target, 0,
                   {QCoreApplication::translate("kp::TerrainList", "Please drop a KP file here, or"),
                    QCoreApplication::translate("kp::TerrainList", "add bitmap data to the tile list.")},
                   look);
        return;
    }

    const int width = target.width();
    const int pitch = std::max(1, geometry.itemPitch);
    const int thumbnailHeight = geometry.thumbnailHeight;
    geometry.visibleItemCount = target.height() / pitch;
    const TilePainter tiles(document.palette(), document.bitmapInfo.header);
    const qint64 runEnd = qint64(selection.current) + selection.extent;

    // One slot more than fit wholly, for the item cut off at the bottom.
    for (int slot = 0; slot <= geometry.visibleItemCount; ++slot) {
        const int index = firstIndex + slot;
        if (index >= count)
            break;
        if (index < 0)
            continue;
        const Terrain& terrain = document.terrains[std::size_t(index)];
        const int top = slot * pitch;
        if (selection.current <= index && index <= runEnd)
            fillBox(target, 0, top - 1, width, top + pitch - 2, kHighlightColor);
        outlineBox(target, 0, top - 1, width - 1, top + thumbnailHeight, kFrameColor);
        writeLines(target, top + thumbnailHeight + 1, {terrainCaption(index, terrain)}, look);
        if (thumbnailHeight >= kMinDrawnThumbnailHeight && terrain.isWellFormed())
            drawThumbnail(target, top, thumbnailSize(terrain, width, thumbnailHeight), terrain, document,
                          tiles);
    }
}

} // namespace kp
