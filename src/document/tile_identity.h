#pragma once

#include "document/kp_document.h"
#include "document/tile_finder.h"

#include <cstdint>
#include <vector>

namespace kp {

// Gives every distinct tile picture of several documents one number, the same in all of them, so that
// cells of different files are compared by what they show, not by where their tiles are stored. A tile
// stored bottom row first is compared as it looks, top row first. Numbers follow the order the tiles
// are first met: the documents in the order they were added, each bank from tile 0.
class TileIdentity {
public:
    // Numbers the document's tiles; the document must outlive this object and not change. Returns its
    // slot, the first argument of id().
    int add(const KpDocument& doc);

    // The number of a layer's reference in the document of that slot, -1 for no tile.
    std::int32_t id(int slot, TileRef ref) const {
        return ref < 0 ? -1 : m_ids[std::size_t(slot)][std::size_t(ref)];
    }
    const std::vector<std::int32_t>& ids(int slot) const { return m_ids[std::size_t(slot)]; }
    std::size_t count() const { return m_first.size(); }

    // The picture of a number, top row first.
    Tile picture(std::int32_t id) const;

private:
    struct Where {
        int slot;
        std::int32_t tile;
    };
    Tile topDownTile(int slot, std::int32_t tile) const;

    std::vector<const KpDocument*> m_docs;
    std::vector<std::vector<std::int32_t>> m_ids;
    std::vector<Where> m_first;
    TileHashChains m_chains;
};

// The tile with its stored rows in the other order.
Tile flippedRows(const Tile& tile);

} // namespace kp
