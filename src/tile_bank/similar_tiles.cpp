/*
 * Picks the tile that gives way when two near tiles are merged, and makes the picture and the text
 * that present the pair. The choice and the text count uses through the same helper, so the
 * numbers shown are the ones that decide.
 */
#include "tile_bank/similar_tiles.h"

#include "tile_bank/tile_grid.h"
#include "tile_painter/tile_painter.h"

#include <QCoreApplication>

namespace kp {

namespace {

// A number outside the counted tiles has no uses. The first count is widened so that the sum is
// made in 64 bits.
std::int64_t usesOf(const TileUses& uses, std::int32_t tile) {
    if (tile < 0 || tile >= uses.tileCount())
        return 0;
    return std::int64_t(uses.ground[std::size_t(tile)]) + uses.top[std::size_t(tile)];
}

} // namespace

TileMerge mergeOfPair(const NearTilePair& pair, const TileUses& uses) {
    // With 3 and 5 uses the first tile goes into the second; with 4 and 4 the test fails and the
    // second goes.
    if (usesOf(uses, pair.first) < usesOf(uses, pair.second))
        return {pair.first, pair.second};
    return {pair.second, pair.first};
}

QImage similarPairPicture(const KpDocument& doc, const NearTilePair& pair, int scale) {
    const int side = kTileSide * scale;
    QImage image(3 * side + 2 * kPairGap, side, QImage::Format_RGB32);
    image.fill(kTileGridBackground);
    // A pair outside the bank still gives a picture of the usual size, with the background alone.
    if (pair.first < 0 || pair.second < 0 || pair.first >= doc.tileCount() || pair.second >= doc.tileCount())
        return image;
    const TilePainter painter(doc.palette(), doc.bitmapInfo.header);
    const Tile& a = doc.tiles[std::size_t(pair.first)];
    const Tile& b = doc.tiles[std::size_t(pair.second)];
    for (int y = 0; y < side; ++y) {
        const std::size_t row = std::size_t(painter.storedRow(y / scale)) * kTileSide;
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < side; ++x) {
            const std::size_t at = row + std::size_t(x / scale);
            line[x] = painter.colours()[a[at]];
            line[side + kPairGap + x] = painter.colours()[b[at]];
            // Compares the stored values, not the colours, so two palette entries of the same
            // colour still count as different.
            if (a[at] != b[at])
                line[2 * (side + kPairGap) + x] = kDifferenceMark;
        }
    }
    return image;
}

QString similarPairText(const NearTilePair& pair, const TileUses& uses) {
    return QCoreApplication::translate("kp::SimilarTiles",
                                       "Tiles %1 and %2: %3 pixels differ; used %4 and %5 times")
        .arg(pair.first)
        .arg(pair.second)
        .arg(pair.difference)
        .arg(usesOf(uses, pair.first))
        .arg(usesOf(uses, pair.second));
}

} // namespace kp
