#include "document/tile_sharing.h"

#include "document/compaction.h"
#include "document/tile_hash.h"

#include <bit>
#include <utility>
#include <vector>

namespace kp {

namespace {

// lowest[i] is the lowest-numbered tile equal to tile i (i itself when there is none lower). Tiles that
// start a class of their own are chained by hash; a later tile walks its hash's chain, which holds one
// tile per distinct picture, so the walk is short unless hashes collide. The chains' heads sit in an
// open-addressed table small enough to stay in the processor's cache, keyed by the hash's high half
// (a head shared by two hashes only lengthens a chain), and nothing is allocated per tile.
std::vector<std::int32_t> lowestEqualTiles(const TileBank& tiles, bool& anyEqual) {
    struct Head {
        std::uint32_t key = 0;
        std::int32_t tile = -1;
    };
    const std::int32_t count = std::int32_t(tiles.size());
    std::vector<std::int32_t> lowest(static_cast<std::size_t>(count));
    std::vector<std::int32_t> nextSameHash(static_cast<std::size_t>(count), -1);
    std::vector<Head> heads(std::bit_ceil(2 * static_cast<std::size_t>(count) + 1));
    const std::size_t mask = heads.size() - 1;
    anyEqual = false;
    for (std::int32_t i = 0; i < count; ++i) {
        const Tile& tile = tiles[std::size_t(i)];
        lowest[std::size_t(i)] = i;
        const std::uint64_t hash = tileHash(tile);
        const std::uint32_t key = std::uint32_t(hash >> 32);
        std::size_t slot = std::size_t(hash) & mask;
        while (heads[slot].tile >= 0 && heads[slot].key != key)
            slot = (slot + 1) & mask;
        std::int32_t* link = &heads[slot].tile;
        if (*link < 0)
            heads[slot].key = key;
        for (; *link >= 0; link = &nextSameHash[std::size_t(*link)]) {
            if (tiles[std::size_t(*link)] == tile) {
                lowest[std::size_t(i)] = *link;
                anyEqual = true;
                break;
            }
        }
        if (*link < 0)
            *link = i;
    }
    return lowest;
}

} // namespace

std::vector<std::int32_t> lowestEqualTiles(const TileBank& tiles) {
    bool anyEqual = false;
    return lowestEqualTiles(tiles, anyEqual);
}

std::int32_t shareEqualTiles(KpDocument& doc) {
    const std::int32_t before = std::int32_t(doc.tiles.size());
    bool anyEqual = false;
    const std::vector<std::int32_t> lowest = lowestEqualTiles(std::as_const(doc.tiles), anyEqual);

    // Layers are read through const access and written only where a cell really changes, so a layer
    // shared with an undo snapshot is copied only when it has something to change.
    const auto& terrains = std::as_const(doc.terrains);
    const auto renumber = [&](std::size_t t, auto layer) {
        const auto& cells = terrains[t].*layer;
        for (std::size_t c = 0; c < cells.size(); ++c) {
            const TileRef ref = cells[c];
            if (ref < 0 || ref >= before || lowest[std::size_t(ref)] == ref)
                continue;
            auto& out = doc.terrains[t].*layer;
            for (; c < out.size(); ++c) {
                const TileRef r = std::as_const(out)[c];
                if (r >= 0 && r < before && lowest[std::size_t(r)] != r)
                    out[c] = TileRef(lowest[std::size_t(r)]);
            }
            return;
        }
    };
    if (anyEqual) {
        for (std::size_t t = 0; t < terrains.size(); ++t) {
            renumber(t, &Terrain::ground);
            renumber(t, &Terrain::top);
        }
    }
    return before - compactTileBank(doc.tiles, doc.terrains);
}

} // namespace kp
