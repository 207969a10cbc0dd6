#pragma once

#include "document/tile_bank.h"

#include <cstdint>
#include <vector>

namespace kp {

// Tiles chained by the hash of their bytes in an open-addressed table (at most half full), so that the
// tiles equal to a picture are found by walking one short chain. Nothing is allocated per tile.
class TileHashChains {
public:
    // Makes room for a table of count tiles at most half full.
    void reserve(std::size_t count);
    // The first tile of the chain of this hash, -1 when there is none.
    std::int32_t first(std::uint64_t hash) const;
    std::int32_t next(std::int32_t tile) const { return m_next[std::size_t(tile)]; }
    // Puts tile at the front of its hash's chain; the chain is walked from the tile put there last.
    void putFirst(std::uint64_t hash, std::int32_t tile);
    // Puts tile after the end of its hash's chain.
    void putLast(std::uint64_t hash, std::int32_t tile);

private:
    struct Slot {
        std::uint64_t hash = 0;
        std::int32_t first = -1; // -1 for a free slot
        std::int32_t last = -1;
    };
    Slot& slotOf(std::uint64_t hash);
    void grow(std::size_t count);

    std::vector<Slot> m_slots;
    std::vector<std::int32_t> m_next;
    std::size_t m_used = 0;
};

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
    TileHashChains m_chains;
};

// Pictures that are not in the bank yet, each kept once, in the order they were first added. They are
// held as a bank of their own, whose chunks a bank ending on a chunk boundary takes over when they are
// appended to it rather than copying them.
class NewTiles {
public:
    // The number of the new tile equal to picture, adding it when none is.
    std::int32_t add(const Tile& picture);
    const TileBank& tiles() const { return m_tiles; }
    std::size_t size() const { return m_tiles.size(); }

private:
    TileBank m_tiles;
    TileHashChains m_chains;
};

} // namespace kp
