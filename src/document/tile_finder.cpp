#include "document/tile_finder.h"

#include "document/tile_hash.h"

#include <algorithm>

namespace kp {

std::int32_t TileFinder::lowestEqual(const Tile& picture) {
    if (!m_indexed) {
        m_indexed = true;
        m_byHash.reserve(m_tiles.size());
        // From the top down, so each hash ends on its lowest tile; tiles of one hash are chained.
        m_next.assign(m_tiles.size(), -1);
        for (std::size_t i = m_tiles.size(); i-- > 0;) {
            auto [slot, added] = m_byHash.try_emplace(tileHash(m_tiles[i]), std::int32_t(i));
            if (!added) {
                m_next[i] = slot->second;
                slot->second = std::int32_t(i);
            }
        }
    }
    const auto slot = m_byHash.find(tileHash(picture));
    if (slot == m_byHash.end())
        return -1;
    for (std::int32_t i = slot->second; i >= 0; i = m_next[std::size_t(i)])
        if (m_tiles[std::size_t(i)] == picture)
            return i;
    return -1;
}

std::int32_t NewTiles::add(const Tile& picture) {
    std::vector<std::int32_t>& same = m_byHash[tileHash(picture)];
    const auto known = std::find_if(same.begin(), same.end(),
                                    [&](std::int32_t k) { return m_tiles[std::size_t(k)] == picture; });
    if (known != same.end())
        return *known;
    same.push_back(std::int32_t(m_tiles.size()));
    m_tiles.push_back(picture);
    return same.back();
}

} // namespace kp
