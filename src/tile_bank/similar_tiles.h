#pragma once

#include "document/near_tiles.h"
#include "tile_bank/tile_uses.h"

#include <QImage>
#include <QString>

namespace kp {

// What "Merge" does to a pair of near tiles: every use of `from` becomes a use of `to`.
struct TileMerge {
    std::int32_t from = 0;
    std::int32_t to = 0;
    friend bool operator==(const TileMerge&, const TileMerge&) = default;
};

// The tile with fewer uses (ground and top together) goes into the other; of two equally used tiles the
// higher-numbered one goes.
TileMerge mergeOfPair(const NearTilePair& pair, const TileUses& uses);

// A pair's picture: both tiles at the given scale side by side, then the differing pixels in
// kDifferenceMark on the grid's background, each panel kPairGap pixels from the next.
constexpr int kPairGap = 4;
constexpr QRgb kDifferenceMark = 0xFFFF00FF;
QImage similarPairPicture(const KpDocument& doc, const NearTilePair& pair, int scale);

// "Tiles A and B: D pixels differ; used U and V times".
QString similarPairText(const NearTilePair& pair, const TileUses& uses);

} // namespace kp
