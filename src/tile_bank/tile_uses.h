#pragma once

#include "document/kp_document.h"

#include <cstdint>
#include <vector>

namespace kp {

// The two tile layers of a cell, as the Tiles window and its commands name them.
enum class TileLayer { Ground, Top };

// How the tile bank is used: per tile, how many cells name it in the ground and in the top layer over
// all terrains, and the lowest-numbered tile equal to it byte for byte (itself when none lower is).
// References outside the bank count for no tile.
struct TileUses {
    std::vector<std::int32_t> ground;
    std::vector<std::int32_t> top;
    std::vector<std::int32_t> sameAs;
    std::int32_t unusedCount = 0;
    std::int32_t repeatCount = 0; // tiles equal to a lower-numbered one

    std::int32_t tileCount() const { return std::int32_t(ground.size()); }
    bool unused(std::int32_t tile) const {
        return ground[std::size_t(tile)] == 0 && top[std::size_t(tile)] == 0;
    }
    bool repeats(std::int32_t tile) const { return sameAs[std::size_t(tile)] != tile; }
    std::vector<std::int32_t> unusedTiles() const;

    friend bool operator==(const TileUses&, const TileUses&) = default;
};

// The uses of every tile of doc, counted afresh: one pass over the cells and one over the tiles.
TileUses countTileUses(const KpDocument& doc);

// The uses kept current across the document's changes at the cost of what changed. It keeps the layers
// and the bank it last counted, which share their blocks with the document: a block the document still
// holds cannot have changed since (a change copies it first), so only the layers and tiles in new
// blocks are counted again. The result always equals countTileUses of the document.
class TileUseCache {
public:
    const TileUses& update(const KpDocument& doc);
    const TileUses& uses() const { return m_uses; }

private:
    void recountAll(const KpDocument& doc);
    void settleTotals();

    TileUses m_uses;
    TileBank m_bank;
    std::vector<SharedVector<TileRef>> m_ground;
    std::vector<SharedVector<TileRef>> m_top;
};

} // namespace kp
