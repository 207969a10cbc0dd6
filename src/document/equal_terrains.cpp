#include "document/equal_terrains.h"

#include <algorithm>
#include <bit>

namespace kp {

namespace {

// How far the look for terrains out of place may go, over all later terrains together, before they are
// indexed instead; and how many passed-over terrains are kept by hash at most.
constexpr std::size_t kLooksPerTerrain = 4;
constexpr std::size_t kMostPassed = 4096;

// Two places in the filter for a hash.
std::pair<std::size_t, std::size_t> filterBits(std::uint32_t hash, std::size_t bits) {
    const std::uint64_t x = std::uint64_t(hash) * 0x9E3779B97F4A7C15ull;
    return {std::size_t(x >> 40) & (bits - 1), std::size_t(x >> 8) & (bits - 1)};
}

} // namespace

int EqualTerrains::find(int j) {
    if (!m_indexed) {
        if (const int i = findNear(j); i != kGiveUp)
            return i;
        makeIndex();
    }
    return findByIndex(j);
}

int EqualTerrains::findNear(int j) {
    const int count = m_before.count();
    const std::uint32_t h = m_after.hash(j);
    // The passed-over terrains come before the rest: the lowest of them equal to this one, if any.
    if (!m_passed.empty()) {
        auto [first, last] = m_passed.equal_range(h);
        auto found = last;
        for (auto it = first; it != last; ++it)
            if ((found == last || it->second < found->second) && same(it->second, j))
                found = it;
        if (found != last) {
            const int i = found->second;
            m_passed.erase(found);
            return i;
        }
    }
    if (m_next < count && same(m_next, j))
        return m_next++;
    if (m_filter.empty()) {
        const std::size_t bits = std::bit_ceil(std::max<std::size_t>(64, 16 * std::size_t(count - m_next)));
        m_filter.assign(bits / 64, 0);
        for (int i = m_next; i < count; ++i) {
            const auto [a, b] = filterBits(m_before.hash(i), bits);
            m_filter[a / 64] |= std::uint64_t(1) << (a % 64);
            m_filter[b / 64] |= std::uint64_t(1) << (b % 64);
        }
    }
    if (!mayHave(h))
        return -1;
    const std::size_t budget = kLooksPerTerrain * std::size_t(count) + 1024;
    for (int g = m_next + 1; g < count; ++g) {
        if (++m_looked > budget)
            return kGiveUp;
        if (m_before.hash(g) == h && same(g, j)) {
            if (m_passed.size() + std::size_t(g - m_next) > kMostPassed)
                return kGiveUp;
            for (int k = m_next; k < g; ++k)
                m_passed.emplace(m_before.hash(k), k);
            m_next = g + 1;
            return g;
        }
    }
    return -1;
}

bool EqualTerrains::mayHave(std::uint32_t hash) const {
    const std::size_t bits = 64 * m_filter.size();
    const auto [a, b] = filterBits(hash, bits);
    return (m_filter[a / 64] >> (a % 64) & 1) && (m_filter[b / 64] >> (b % 64) & 1);
}

// The free earlier terrains sorted by hash, in order within each run of one hash, the front of a run
// taken skipped for good, so many equal terrains stay linear; the top 16 bits of a hash lead straight to
// the few entries whose hash begins so.
void EqualTerrains::makeIndex() {
    m_indexed = true;
    m_byHash.reserve(m_passed.size() + std::size_t(m_before.count() - m_next));
    for (const auto& [hash, i] : m_passed)
        m_byHash.push_back({hash, i});
    for (int i = m_next; i < m_before.count(); ++i)
        m_byHash.push_back({m_before.hash(i), i});
    m_passed = {};
    m_filter = {};
    std::sort(m_byHash.begin(), m_byHash.end(), [](const Entry& x, const Entry& y) {
        return x.hash != y.hash ? x.hash < y.hash : x.terrain < y.terrain;
    });
    m_taken.assign(m_byHash.size(), 0);
    m_bucket.assign((std::size_t(1) << 16) + 1, 0);
    for (const Entry& e : m_byHash)
        ++m_bucket[(e.hash >> 16) + 1];
    for (std::size_t b = 1; b < m_bucket.size(); ++b)
        m_bucket[b] += m_bucket[b - 1];
}

int EqualTerrains::findByIndex(int j) {
    const std::uint32_t h = m_after.hash(j);
    const auto end = m_byHash.begin() + m_bucket[(h >> 16) + 1];
    const auto first = std::lower_bound(m_byHash.begin() + m_bucket[h >> 16], end, h,
                                        [](const Entry& e, std::uint32_t v) { return e.hash < v; });
    if (first == end || first->hash != h)
        return -1;
    const std::size_t run = std::size_t(first - m_byHash.begin());
    std::size_t k = run + m_taken[run];
    while (k < m_byHash.size() && m_byHash[k].hash == h && m_later[std::size_t(m_byHash[k].terrain)] >= 0)
        ++k;
    m_taken[run] = std::uint32_t(k - run);
    for (; k < m_byHash.size() && m_byHash[k].hash == h; ++k) {
        const int i = m_byHash[k].terrain;
        if (m_later[std::size_t(i)] < 0 && same(i, j))
            return i;
    }
    return -1;
}

} // namespace kp
