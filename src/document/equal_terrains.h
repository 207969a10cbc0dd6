#pragma once

// Finding, for each terrain of a later version of a tileset, the first terrain of the earlier version
// equal to it in content and not yet taken: the first step of matching terrains (terrain_matching.h).

#include "document/terrain_matching.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace kp {

class EqualTerrains {
public:
    // later: per earlier terrain, the later one it was given, -1 while it is free; kept by the caller.
    EqualTerrains(const TerrainsSeen& before, const TerrainsSeen& after, const std::vector<int>& later)
        : m_before(before), m_after(after), m_later(later) {}

    // The earlier terrain the later terrain j is to take, -1 when none; asked for j = 0, 1, 2 ... in turn.
    int find(int j);

private:
    static constexpr int kGiveUp = -2;
    bool same(int i, int j) const { return sameTerrain(m_before, i, m_after, j); }
    int findNear(int j);
    bool mayHave(std::uint32_t hash) const;
    void makeIndex();
    int findByIndex(int j);

    const TerrainsSeen& m_before;
    const TerrainsSeen& m_after;
    const std::vector<int>& m_later;

    // While the terrains mostly sit where they sat: the earlier ones from m_next on are free, and of those
    // before it the few passed over, by hash. A filter of the hashes from m_next on tells most terrains
    // the earlier version does not have without a look through them.
    int m_next = 0;
    std::unordered_multimap<std::uint32_t, int> m_passed;
    std::vector<std::uint64_t> m_filter;
    std::size_t m_looked = 0;

    // Once too many are out of place: every free earlier terrain sorted by hash.
    struct Entry {
        std::uint32_t hash;
        std::int32_t terrain;
    };
    bool m_indexed = false;
    std::vector<Entry> m_byHash;
    std::vector<std::uint32_t> m_taken;  // at a run's first entry: how many at its front are taken
    std::vector<std::uint32_t> m_bucket; // per top 16 bits: the first entry whose hash has them
};

} // namespace kp
