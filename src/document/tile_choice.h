#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <span>
#include <vector>

namespace kp {

// A random choice among a few tiles for painting with variety: each tile comes up in proportion to its
// uses in the file plus one, so a tile used nowhere still comes up now and then. The generator is the
// caller's, so a test can seed it.
class WeightedTileChoice {
public:
    WeightedTileChoice() = default;
    // tiles[i] is chosen with weight uses[i] + 1; both spans are as long. A tile named twice counts twice.
    WeightedTileChoice(std::span<const std::int32_t> tiles, std::span<const std::int32_t> uses)
        : m_tiles(tiles.begin(), tiles.end()) {
        std::uint64_t total = 0;
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            total += std::uint64_t(std::max<std::int32_t>(uses[i], 0)) + 1;
            m_runningTotal.push_back(total);
        }
    }

    bool empty() const { return m_tiles.empty(); }
    const std::vector<std::int32_t>& tiles() const { return m_tiles; }

    // One of the tiles, or -1 when there are none.
    template <typename Generator> std::int32_t pick(Generator& generator) const {
        if (m_tiles.empty())
            return -1;
        if (m_tiles.size() == 1)
            return m_tiles.front();
        std::uniform_int_distribution<std::uint64_t> draw(0, m_runningTotal.back() - 1);
        const std::uint64_t at = draw(generator);
        const auto hit = std::upper_bound(m_runningTotal.begin(), m_runningTotal.end(), at);
        return m_tiles[std::size_t(hit - m_runningTotal.begin())];
    }

private:
    std::vector<std::int32_t> m_tiles;
    std::vector<std::uint64_t> m_runningTotal;
};

} // namespace kp
