#pragma once

#include "document/tile_bank.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace kp {

// Finds the lowest-numbered tile of a bank equal byte for byte to a given picture. The bank is indexed
// by hash the first time it is asked, so a finder that is never asked costs nothing; the bank must not
// change while the finder is in use.
class TileFinder {
public:
    explicit TileFinder(const TileBank& tiles) : m_tiles(tiles) {}

    // The tile's number, or -1 when no tile of the bank is equal.
    std::int32_t lowestEqual(const Tile& picture);

private:
    const TileBank& m_tiles;
    bool m_indexed = false;
    std::unordered_map<std::uint64_t, std::int32_t> m_byHash;
    std::vector<std::int32_t> m_next;
};

// Pictures that are not in the bank yet, each kept once, in the order they were first added.
class NewTiles {
public:
    // The number of the new tile equal to picture, adding it when none is.
    std::int32_t add(const Tile& picture);
    const std::vector<Tile>& tiles() const { return m_tiles; }
    std::size_t size() const { return m_tiles.size(); }

private:
    std::vector<Tile> m_tiles;
    std::unordered_map<std::uint64_t, std::vector<std::int32_t>> m_byHash;
};

} // namespace kp
