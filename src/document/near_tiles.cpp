#include "document/near_tiles.h"

#include "document/tile_finder.h"
#include "document/tile_replace.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace kp {

namespace {

// Past this many runs a run is shorter than 8 bytes, too short to tell tiles apart, and every pair is
// compared instead.
constexpr int kMostRuns = 128;

// Each tile cut into the same runs of bytes, with a hash of every run: equal runs have equal hashes.
class RunHashes {
public:
    RunHashes(const TileBank& tiles, int runs) : m_runs(runs), m_hashes(tiles.size() * std::size_t(runs)) {
        for (std::size_t t = 0; t < tiles.size(); ++t)
            for (int k = 0; k < runs; ++k)
                m_hashes[t * std::size_t(runs) + std::size_t(k)] = runHash(tiles[t], k);
    }
    std::uint64_t at(std::int32_t tile, int run) const {
        return m_hashes[std::size_t(tile) * std::size_t(m_runs) + std::size_t(run)];
    }
    // How many runs differ between a and b, counted until the count passes limit: no fewer pixels
    // differ, so most pairs that only share a plain run are told apart without reading their tiles.
    int differingRuns(std::int32_t a, std::int32_t b, int limit) const {
        const std::uint64_t* x = &m_hashes[std::size_t(a) * std::size_t(m_runs)];
        const std::uint64_t* y = &m_hashes[std::size_t(b) * std::size_t(m_runs)];
        int count = 0;
        for (int k = 0; k < m_runs && count <= limit; ++k)
            count += x[k] != y[k];
        return count;
    }

private:
    std::uint64_t runHash(const Tile& tile, int run) const {
        const std::size_t begin = kTileBytes * std::size_t(run) / std::size_t(m_runs);
        const std::size_t end = kTileBytes * std::size_t(run + 1) / std::size_t(m_runs);
        std::uint64_t h = 0x9E3779B97F4A7C15ull ^ (end - begin);
        const auto mix = [&h](std::uint64_t word) {
            h = (h ^ word) * 0xFF51AFD7ED558CCDull;
            h ^= h >> 32;
        };
        std::size_t i = begin;
        for (; i + 8 <= end; i += 8) {
            std::uint64_t word;
            std::memcpy(&word, tile.data() + i, 8);
            mix(word);
        }
        if (i < end) {
            std::uint64_t word = 0;
            std::memcpy(&word, tile.data() + i, end - i);
            mix(word ^ 0xA5);
        }
        return h;
    }

    int m_runs;
    std::vector<std::uint64_t> m_hashes;
};

// The order pairs are listed in: by difference, then first, then second.
bool listedBefore(const NearTilePair& a, const NearTilePair& b) {
    if (a.difference != b.difference)
        return a.difference < b.difference;
    return a.first != b.first ? a.first < b.first : a.second < b.second;
}

} // namespace

int tilePixelDifference(const Tile& a, const Tile& b, int limit) {
    constexpr std::uint64_t kLowBits = 0x0101010101010101ull;
    int count = 0;
    for (std::size_t i = 0; i < kTileBytes; i += 64) {
        for (std::size_t k = i; k < i + 64; k += 8) {
            std::uint64_t x, y;
            std::memcpy(&x, a.data() + k, 8);
            std::memcpy(&y, b.data() + k, 8);
            // One bit a differing byte, then the bits summed into the top byte.
            std::uint64_t d = x ^ y;
            d |= d >> 4;
            d |= d >> 2;
            d |= d >> 1;
            count += int(((d & kLowBits) * kLowBits) >> 56);
        }
        if (count > limit)
            return limit + 1;
    }
    return count;
}

std::vector<NearTilePair> nearTilePairs(const TileBank& tiles, int maxDifference) {
    std::size_t found = 0;
    return nearTilePairs(tiles, maxDifference, SIZE_MAX, found);
}

std::vector<NearTilePair> nearTilePairs(const TileBank& tiles, int maxDifference, std::size_t keep,
                                        std::size_t& found) {
    const int limit = std::clamp(maxDifference, 0, kMaxNearDifference);
    const std::int32_t count = std::int32_t(tiles.size());
    // While more than `keep` are found, the pairs kept form a heap with the last one listed on top.
    std::vector<NearTilePair> pairs;
    found = 0;
    const auto compare = [&](std::int32_t a, std::int32_t b) {
        const int d = tilePixelDifference(tiles[std::size_t(a)], tiles[std::size_t(b)], limit);
        if (d > limit)
            return;
        const NearTilePair pair{a, b, d};
        if (++found <= keep) {
            pairs.push_back(pair);
            if (pairs.size() == keep)
                std::make_heap(pairs.begin(), pairs.end(), listedBefore);
        } else if (keep > 0 && listedBefore(pair, pairs.front())) {
            std::pop_heap(pairs.begin(), pairs.end(), listedBefore);
            pairs.back() = pair;
            std::push_heap(pairs.begin(), pairs.end(), listedBefore);
        }
    };
    const int runs = limit + 1;
    if (runs > kMostRuns) {
        // Blocks of tiles against blocks, so that what is compared stays in the cache.
        constexpr std::int32_t kBlock = 256;
        for (std::int32_t firstB = 0; firstB < count; firstB += kBlock)
            for (std::int32_t firstA = 0; firstA <= firstB; firstA += kBlock)
                for (std::int32_t b = firstB; b < std::min(firstB + kBlock, count); ++b)
                    for (std::int32_t a = firstA; a < std::min(firstA + kBlock, b); ++a)
                        compare(a, b);
    } else {
        // Each tile meets the earlier tiles that share one of its runs, each of them once.
        const RunHashes hashes(tiles, runs);
        std::vector<TileHashChains> chains(static_cast<std::size_t>(runs));
        for (TileHashChains& c : chains)
            c.reserve(std::size_t(count));
        std::vector<std::int32_t> metBy(tiles.size(), -1);
        for (std::int32_t b = 0; b < count; ++b) {
            for (int run = 0; run < runs; ++run) {
                TileHashChains& chain = chains[std::size_t(run)];
                const std::uint64_t h = hashes.at(b, run);
                for (std::int32_t a = chain.first(h); a >= 0; a = chain.next(a)) {
                    if (metBy[std::size_t(a)] == b)
                        continue;
                    metBy[std::size_t(a)] = b;
                    if (hashes.differingRuns(a, b, limit) <= limit)
                        compare(a, b);
                }
                chain.putLast(h, b);
            }
        }
    }
    std::sort(pairs.begin(), pairs.end(), listedBefore);
    return pairs;
}

std::vector<std::int32_t> nearestKeptTiles(const TileBank& tiles, int maxDifference) {
    const int limit = std::clamp(maxDifference, 0, kMaxNearDifference);
    const std::int32_t count = std::int32_t(tiles.size());
    std::vector<std::int32_t> target(tiles.size());
    const auto near = [&](std::int32_t a, std::int32_t b) {
        return tilePixelDifference(tiles[std::size_t(a)], tiles[std::size_t(b)], limit) <= limit;
    };
    const int runs = limit + 1;
    if (runs > kMostRuns) {
        std::vector<std::int32_t> kept;
        for (std::int32_t t = 0; t < count; ++t) {
            const auto hit =
                std::find_if(kept.begin(), kept.end(), [&](std::int32_t k) { return near(k, t); });
            target[std::size_t(t)] = hit == kept.end() ? t : *hit;
            if (hit == kept.end())
                kept.push_back(t);
        }
        return target;
    }
    // The kept tiles are chained by each of their runs in rising order, so the first near tile of a chain
    // is the lowest near tile that shares that run.
    const RunHashes hashes(tiles, runs);
    std::vector<TileHashChains> chains(static_cast<std::size_t>(runs));
    for (TileHashChains& c : chains)
        c.reserve(std::size_t(count));
    std::vector<std::int32_t> seenFor(tiles.size(), -1); // the last tile each kept tile was compared with
    for (std::int32_t t = 0; t < count; ++t) {
        std::int32_t best = -1;
        for (int run = 0; run < runs; ++run) {
            for (std::int32_t k = chains[std::size_t(run)].first(hashes.at(t, run));
                 k >= 0 && (best < 0 || k < best); k = chains[std::size_t(run)].next(k)) {
                if (seenFor[std::size_t(k)] == t)
                    continue;
                seenFor[std::size_t(k)] = t;
                if (hashes.differingRuns(k, t, limit) <= limit && near(k, t)) {
                    best = k;
                    break;
                }
            }
        }
        target[std::size_t(t)] = best < 0 ? t : best;
        if (best < 0)
            for (int run = 0; run < runs; ++run)
                chains[std::size_t(run)].putLast(hashes.at(t, run), t);
    }
    return target;
}

std::int32_t mergeNearTiles(KpDocument& doc, int maxDifference) {
    return retargetTiles(doc, nearestKeptTiles(doc.tiles, maxDifference));
}

} // namespace kp
