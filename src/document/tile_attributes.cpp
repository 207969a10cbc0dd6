/*
 * Works out which attribute each tile usually carries and which cells depart from it. The first
 * function counts over all terrains of a document and returns a table indexed by tile number; the
 * second holds one terrain's ground cells against such a table. The table is a snapshot, so it has
 * to be made anew once cells or tiles change. Neither function changes what it reads.
 */
#include "document/tile_attributes.h"

#include <algorithm>
#include <array>
#include <utility>

namespace kp {

std::vector<std::int16_t> mostCommonAttributes(const KpDocument& doc, SharedVector<TileRef> Terrain::*layer) {
    const std::size_t count = doc.tiles.size();
    const auto valid = [count](TileRef ref) { return ref >= 0 && std::size_t(ref) < count; };

    // The attributes of each tile's cells gathered tile by tile (a counting sort), then counted one tile
    // at a time in a table of 256 that is cleared only where it was counted.
    std::vector<std::size_t> start(count + 1, 0);
    // Each count goes one place to the right of its tile, so the running sums turn start[t] into
    // tile t's first position: counts 2, 0, 3 become 0, 2, 2, 5, and tile 2 owns positions 2 to 4.
    for (const Terrain& t : doc.terrains)
        for (TileRef ref : t.*layer)
            if (valid(ref))
                ++start[std::size_t(ref) + 1];
    for (std::size_t i = 0; i < count; ++i)
        start[i + 1] += start[i];
    std::vector<std::uint8_t> gathered(start[count]);
    // A moving copy of the write positions, since start must keep the bounds for the counting
    // below.
    std::vector<std::size_t> fill(start.begin(), start.end() - 1);
    for (const Terrain& t : doc.terrains) {
        const SharedVector<TileRef>& refs = t.*layer;
        for (std::size_t c = 0; c < refs.size() && c < t.attributes.size(); ++c)
            if (valid(refs[c]))
                gathered[fill[std::size_t(refs[c])]++] = t.attributes[c];
    }

    std::vector<std::int16_t> common(count, -1);
    std::array<std::uint32_t, 256> tally{};
    for (std::size_t tile = 0; tile < count; ++tile) {
        if (start[tile] == start[tile + 1])
            continue;
        std::int16_t best = -1;
        for (std::size_t i = start[tile]; i < start[tile + 1]; ++i) {
            const std::uint8_t a = gathered[i];
            ++tally[a];
            // best leads after every step, so the 256 counts are never scanned: for 3, 1, 1 it is
            // 3, then 1 on the tie, then still 1.
            if (best < 0 || tally[a] > tally[std::size_t(best)] ||
                (tally[a] == tally[std::size_t(best)] && a < best))
                best = a;
        }
        common[tile] = best;
        for (std::size_t i = start[tile]; i < start[tile + 1]; ++i)
            tally[gathered[i]] = 0;
    }
    return common;
}

std::vector<std::size_t> oddAttributeCells(const Terrain& terrain, const std::vector<std::int16_t>& common) {
    std::vector<std::size_t> odd;
    const std::size_t cells = std::min(terrain.ground.size(), terrain.attributes.size());
    for (std::size_t c = 0; c < cells; ++c) {
        const TileRef ref = terrain.ground[c];
        if (ref < 0 || std::size_t(ref) >= common.size() || common[std::size_t(ref)] < 0)
            continue;
        if (terrain.attributes[c] != common[std::size_t(ref)])
            odd.push_back(c);
    }
    return odd;
}

} // namespace kp
