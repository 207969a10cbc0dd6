/*
 * Renumbers tile references in the terrains through a target table, then compacts the bank.
 * Replacing one tile by another builds a table that maps each tile to itself except the one
 * replaced, and notes which tiles remain in use before the compaction, since the old numbers no
 * longer hold after it.
 */
#include "document/tile_replace.h"

#include "document/compaction.h"

#include <utility>

namespace kp {

namespace {

// Sends every reference of layer through target, writing the layer only from its first change on.
void retarget(SharedVector<TileRef>& layer, const std::vector<std::int32_t>& target) {
    const std::size_t count = target.size();
    const auto moved = [&](TileRef ref) {
        return ref >= 0 && std::size_t(ref) < count && target[std::size_t(ref)] != ref;
    };
    const std::span<const TileRef> cells = std::as_const(layer).get();
    std::size_t first = 0;
    while (first < cells.size() && !moved(cells[first]))
        ++first;
    if (first == cells.size())
        return;
    // Editing starts only once a change is certain, so an unchanged layer stays shared. Each cell
    // goes through target once; chains in the table are not followed.
    const std::span<TileRef> owned = layer.edit();
    for (std::size_t c = first; c < owned.size(); ++c)
        if (moved(owned[c]))
            owned[c] = TileRef(target[std::size_t(owned[c])]);
}

} // namespace

std::int32_t retargetTiles(KpDocument& doc, const std::vector<std::int32_t>& target) {
    const std::int32_t before = doc.tileCount();
    for (Terrain& t : doc.terrains) {
        retarget(t.ground, target);
        retarget(t.top, target);
    }
    return before - compactTileBank(doc.tiles, doc.terrains);
}

std::int32_t replaceTileEverywhere(KpDocument& doc, std::int32_t from, std::int32_t to) {
    if (from == to)
        return to;
    std::vector<std::int32_t> target(doc.tiles.size());
    for (std::size_t i = 0; i < target.size(); ++i)
        target[i] = std::int32_t(i);
    target[std::size_t(from)] = to;

    // Where to lands is the number of tiles still used below it.
    std::vector<bool> used(doc.tiles.size(), false);
    for (const Terrain& t : std::as_const(doc.terrains))
        for (const auto* layer : {&t.ground, &t.top})
            for (TileRef ref : *layer)
                if (ref >= 0 && std::size_t(ref) < used.size())
                    used[std::size_t(target[std::size_t(ref)])] = true;
    retargetTiles(doc, target);
    if (!used[std::size_t(to)])
        return -1;
    // With from 2, to 5 and cells using 0, 2 and 3, the marks are on 0, 3 and 5, so to lands at 2.
    std::int32_t below = 0;
    for (std::int32_t i = 0; i < to; ++i)
        below += used[std::size_t(i)] ? 1 : 0;
    return below;
}

} // namespace kp
