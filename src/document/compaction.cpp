#include "compaction.h"

namespace kp {

std::int32_t compactTileBank(std::vector<Tile>& tiles, std::vector<Terrain>& terrains) {
    constexpr std::int32_t kUnused = -1;
    const std::size_t count = tiles.size();
    std::vector<std::int32_t> remap(count, kUnused);

    auto valid = [count](TileRef ref) { return ref >= 0 && std::size_t(ref) < count; };
    for (const Terrain& t : terrains) {
        for (const auto* layer : {&t.ground, &t.top}) {
            for (TileRef ref : *layer) {
                if (valid(ref))
                    remap[std::size_t(ref)] = 0;
            }
        }
    }

    std::int32_t kept = 0;
    for (std::size_t j = 0; j < count; ++j) {
        if (remap[j] == kUnused)
            continue;
        if (std::size_t(kept) != j)
            tiles[std::size_t(kept)] = tiles[j];
        remap[j] = kept++;
    }
    tiles.resize(std::size_t(kept));

    for (Terrain& t : terrains) {
        for (auto* layer : {&t.ground, &t.top}) {
            for (TileRef& ref : *layer)
                ref = valid(ref) ? TileRef(remap[std::size_t(ref)]) : kNoTile;
        }
    }
    return kept;
}

} // namespace kp
