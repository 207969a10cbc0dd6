#pragma once

#include "document/kp_document.h"

#include <cstdint>
#include <vector>

namespace kp {

// The most pixels two tiles may differ in and still be called near: every pixel of a tile.
constexpr int kMaxNearDifference = int(kTileBytes);

// How many pixels (palette indices) of a and b differ; once the count passes limit the rest is not
// looked at and limit + 1 is returned.
int tilePixelDifference(const Tile& a, const Tile& b, int limit = kMaxNearDifference);

// Two distinct tiles of a bank whose pictures differ in `difference` pixels.
struct NearTilePair {
    std::int32_t first = 0;  // the lower number
    std::int32_t second = 0; // the higher number
    std::int32_t difference = 0;

    friend bool operator==(const NearTilePair&, const NearTilePair&) = default;
};

// Every pair of distinct tiles whose pictures differ in at most maxDifference pixels (0 ...
// kMaxNearDifference), equal tiles included, ordered by difference, then first, then second.
//
// Not every pair is compared. Cut into maxDifference + 1 runs of bytes, two tiles that differ in at most
// maxDifference pixels have at least one run exactly equal (pigeonhole), so each tile meets only the
// earlier tiles that share one of its runs, found through a hash table of each run; and a pair whose runs
// differ in more than maxDifference places is passed over without reading its tiles. The work grows with
// the tiles that share a run, not with all pairs; only when the runs get shorter than 8 bytes (more than
// 127 pixels allowed), too short to tell tiles apart, are all pairs compared.
std::vector<NearTilePair> nearTilePairs(const TileBank& tiles, int maxDifference);
// The first `keep` of those pairs, in the same order, with memory for no more; found says how many there
// are in all.
std::vector<NearTilePair> nearTilePairs(const TileBank& tiles, int maxDifference, std::size_t keep,
                                        std::size_t& found);

// Element t is the tile that tile t merges into: going through the tiles in order, a tile within
// maxDifference pixels of an earlier tile that is kept takes the lowest such kept tile; otherwise it is
// kept and names itself. With 0 it is the lowest equal tile, as sharing equal tiles finds it.
std::vector<std::int32_t> nearestKeptTiles(const TileBank& tiles, int maxDifference);

// Merges near tiles: every cell naming a tile names the tile nearestKeptTiles gives instead, then the bank
// is compacted. Returns how many tiles the bank lost. With 0 it is sharing equal tiles.
std::int32_t mergeNearTiles(KpDocument& doc, int maxDifference);

} // namespace kp
