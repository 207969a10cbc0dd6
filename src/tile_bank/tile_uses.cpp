#include "tile_bank/tile_uses.h"

#include "document/tile_sharing.h"

#include <unordered_map>

namespace kp {

namespace {

// Adds step to the count of every tile the layer names.
void countLayer(std::span<const TileRef> cells, std::vector<std::int32_t>& counts, std::int32_t step) {
    const std::size_t tiles = counts.size();
    for (const TileRef ref : cells)
        if (ref >= 0 && std::size_t(ref) < tiles)
            counts[std::size_t(ref)] += step;
}

std::vector<const void*> blocksOf(const TileBank& bank) {
    std::vector<const void*> blocks;
    bank.forEachBlock([&blocks](const void* block, std::size_t) { blocks.push_back(block); });
    return blocks;
}

// Brings counts from the layers kept to the layers now held. Layers at the same place in the same block
// are skipped at once; the rest are matched by block, so moved or copied terrains cost nothing either,
// and what is left is taken out (the old) or counted in (the new).
void followLayers(std::vector<SharedVector<TileRef>>& kept, std::vector<SharedVector<TileRef>> now,
                  std::vector<std::int32_t>& counts) {
    std::vector<std::size_t> keptLeft;
    std::vector<std::size_t> nowLeft;
    for (std::size_t i = 0; i < std::max(kept.size(), now.size()); ++i) {
        const bool inKept = i < kept.size(), inNow = i < now.size();
        if (inKept && inNow && kept[i].block() == now[i].block())
            continue;
        if (inKept)
            keptLeft.push_back(i);
        if (inNow)
            nowLeft.push_back(i);
    }
    if (!keptLeft.empty() || !nowLeft.empty()) {
        std::unordered_multimap<const void*, std::size_t> unmatched;
        for (const std::size_t i : keptLeft)
            unmatched.emplace(kept[i].block(), i);
        for (const std::size_t i : nowLeft) {
            const auto same = unmatched.find(now[i].block());
            if (same != unmatched.end())
                unmatched.erase(same);
            else
                countLayer(now[i].get(), counts, +1);
        }
        for (const auto& [block, i] : unmatched)
            countLayer(kept[i].get(), counts, -1);
    }
    kept = std::move(now);
}

template <typename Layer> std::vector<SharedVector<TileRef>> layersOf(const KpDocument& doc, Layer layer) {
    std::vector<SharedVector<TileRef>> layers;
    layers.reserve(doc.terrains.size());
    for (const Terrain& t : doc.terrains)
        layers.push_back(t.*layer);
    return layers;
}

} // namespace

std::vector<std::int32_t> TileUses::unusedTiles() const {
    std::vector<std::int32_t> tiles;
    for (std::int32_t i = 0; i < tileCount(); ++i)
        if (unused(i))
            tiles.push_back(i);
    return tiles;
}

TileUses countTileUses(const KpDocument& doc) {
    TileUses uses;
    const std::size_t n = doc.tiles.size();
    uses.ground.assign(n, 0);
    uses.top.assign(n, 0);
    for (const Terrain& t : doc.terrains) {
        countLayer(t.ground.get(), uses.ground, 1);
        countLayer(t.top.get(), uses.top, 1);
    }
    uses.sameAs = lowestEqualTiles(doc.tiles);
    for (std::int32_t i = 0; i < uses.tileCount(); ++i) {
        uses.unusedCount += uses.unused(i);
        uses.repeatCount += uses.repeats(i);
    }
    return uses;
}

const TileUses& TileUseCache::update(const KpDocument& doc) {
    if (doc.tiles.size() != m_uses.ground.size()) {
        // References that pointed past the old end may name tiles now, so everything is counted again.
        recountAll(doc);
        return m_uses;
    }
    if (blocksOf(doc.tiles) != blocksOf(m_bank)) {
        m_uses.sameAs = lowestEqualTiles(doc.tiles);
        m_bank = doc.tiles;
    }
    followLayers(m_ground, layersOf(doc, &Terrain::ground), m_uses.ground);
    followLayers(m_top, layersOf(doc, &Terrain::top), m_uses.top);
    settleTotals();
    return m_uses;
}

void TileUseCache::recountAll(const KpDocument& doc) {
    m_uses = countTileUses(doc);
    m_bank = doc.tiles;
    m_ground = layersOf(doc, &Terrain::ground);
    m_top = layersOf(doc, &Terrain::top);
}

void TileUseCache::settleTotals() {
    m_uses.unusedCount = 0;
    m_uses.repeatCount = 0;
    for (std::int32_t i = 0; i < m_uses.tileCount(); ++i) {
        m_uses.unusedCount += m_uses.unused(i);
        m_uses.repeatCount += m_uses.repeats(i);
    }
}

} // namespace kp
