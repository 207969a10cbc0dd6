#include "document/compaction.h"

#include <utility>

namespace kp {

namespace {

// Renumbers a layer through remap, leaving it untouched (and still shared) when nothing in it changes.
void renumber(SharedVector<TileRef>& layer, const std::vector<std::int32_t>& remap) {
    const std::size_t count = remap.size();
    auto target = [&](TileRef ref) {
        return ref >= 0 && std::size_t(ref) < count ? TileRef(remap[std::size_t(ref)]) : kNoTile;
    };
    const std::span<const TileRef> cells = std::as_const(layer).get();
    std::size_t first = 0;
    while (first < cells.size() && target(cells[first]) == cells[first])
        ++first;
    if (first == cells.size())
        return;
    const std::span<TileRef> owned = layer.edit();
    for (std::size_t k = first; k < owned.size(); ++k)
        owned[k] = target(owned[k]);
}

} // namespace

std::int32_t compactTileBank(TileBank& tiles, std::vector<Terrain>& terrains) {
    constexpr std::int32_t kUnused = -1;
    const std::size_t count = tiles.size();
    std::vector<std::int32_t> remap(count, kUnused);

    auto valid = [count](TileRef ref) { return ref >= 0 && std::size_t(ref) < count; };
    bool outOfRange = false; // a reference to no tile of the bank, which becomes kNoTile
    for (const Terrain& t : terrains) {
        for (const auto* layer : {&t.ground, &t.top}) {
            for (TileRef ref : *layer) {
                if (valid(ref))
                    remap[std::size_t(ref)] = 0;
                else
                    outOfRange |= ref != kNoTile;
            }
        }
    }

    std::int32_t kept = 0;
    for (std::size_t j = 0; j < count; ++j) {
        if (remap[j] == kUnused)
            continue;
        if (std::size_t(kept) != j)
            tiles.edit(std::size_t(kept)) = tiles[j];
        remap[j] = kept++;
    }
    // Every tile used and every reference good: the numbers stand as they are.
    if (std::size_t(kept) == count && !outOfRange)
        return kept;
    tiles.resize(std::size_t(kept));

    for (Terrain& t : terrains) {
        renumber(t.ground, remap);
        renumber(t.top, remap);
    }
    return kept;
}

} // namespace kp
