/*
 * Finds tiles equal to a picture by hashing its bytes and comparing only the tiles with that hash.
 * A table slot holds the first and last tile of one hash's chain, and m_next links the tiles in
 * between by number. TileFinder chains an existing bank on the first question, while NewTiles
 * grows its bank and chains together, one picture at a time. Different pictures may share a hash,
 * so both compare the bytes before they call tiles equal.
 */
#include "document/tile_finder.h"

#include "document/tile_hash.h"

#include <algorithm>
#include <bit>

namespace kp {

void TileHashChains::reserve(std::size_t count) {
    if (2 * count + 1 > m_slots.size())
        grow(count);
    m_next.reserve(count);
}

void TileHashChains::grow(std::size_t count) {
    std::vector<Slot> old = std::move(m_slots);
    // The size is a power of two so that hash & mask picks a slot, and more than twice count so
    // that a search always meets a free one.
    m_slots.assign(std::bit_ceil(std::max<std::size_t>(64, 2 * count + 1)), Slot{});
    const std::size_t mask = m_slots.size() - 1;
    for (const Slot& s : old) {
        if (s.first < 0)
            continue;
        // Only slots move; chains link tiles by number and stay valid. Each old slot has a hash of
        // its own, so the first free slot is the right one.
        std::size_t slot = std::size_t(s.hash) & mask;
        while (m_slots[slot].first >= 0)
            slot = (slot + 1) & mask;
        m_slots[slot] = s;
    }
}

TileHashChains::Slot& TileHashChains::slotOf(std::uint64_t hash) {
    const std::size_t mask = m_slots.size() - 1;
    std::size_t slot = std::size_t(hash) & mask;
    while (m_slots[slot].first >= 0 && m_slots[slot].hash != hash)
        slot = (slot + 1) & mask;
    return m_slots[slot];
}

std::int32_t TileHashChains::first(std::uint64_t hash) const {
    // Before the first put there is no table, and the mask would be meaningless.
    if (m_slots.empty())
        return -1;
    const std::size_t mask = m_slots.size() - 1;
    std::size_t slot = std::size_t(hash) & mask;
    while (m_slots[slot].first >= 0 && m_slots[slot].hash != hash)
        slot = (slot + 1) & mask;
    return m_slots[slot].first;
}

void TileHashChains::putFirst(std::uint64_t hash, std::int32_t tile) {
    // Done before slotOf, because growing moves the slots. With 64 slots the 32nd hash gives 65 >
    // 64, and the table grows to 256.
    if (2 * (m_used + 1) + 1 > m_slots.size())
        grow(2 * (m_used + 1));
    if (m_next.size() <= std::size_t(tile))
        m_next.resize(std::size_t(tile) + 1, -1);
    Slot& s = slotOf(hash);
    if (s.first < 0) {
        s.hash = hash;
        s.last = tile;
        ++m_used;
    }
    // For a new chain s.first is still -1, which marks the chain's end. A tile may be put only
    // once: putting the front tile again would link it to itself.
    m_next[std::size_t(tile)] = s.first;
    s.first = tile;
}

void TileHashChains::putLast(std::uint64_t hash, std::int32_t tile) {
    if (2 * (m_used + 1) + 1 > m_slots.size())
        grow(2 * (m_used + 1));
    if (m_next.size() <= std::size_t(tile))
        m_next.resize(std::size_t(tile) + 1, -1);
    m_next[std::size_t(tile)] = -1;
    Slot& s = slotOf(hash);
    if (s.first < 0) {
        s.hash = hash;
        s.first = tile;
        ++m_used;
    } else {
        m_next[std::size_t(s.last)] = tile;
    }
    s.last = tile;
}

std::int32_t TileFinder::lowestEqual(const Tile& picture) {
    if (!m_indexed) {
        m_indexed = true;
        // Sized for every tile having its own hash, so the table never grows while the bank is
        // indexed.
        m_chains.reserve(m_tiles.size());
        // From the top down, so each chain starts at its lowest tile.
        for (std::size_t i = m_tiles.size(); i-- > 0;)
            m_chains.putFirst(tileHash(m_tiles[i]), std::int32_t(i));
    }
    for (std::int32_t i = m_chains.first(tileHash(picture)); i >= 0; i = m_chains.next(i))
        if (m_tiles[std::size_t(i)] == picture)
            return i;
    return -1;
}

std::int32_t NewTiles::add(const Tile& picture) {
    const std::uint64_t hash = tileHash(picture);
    for (std::int32_t i = m_chains.first(hash); i >= 0; i = m_chains.next(i))
        if (m_tiles[std::size_t(i)] == picture)
            return i;
    const auto added = std::int32_t(m_tiles.size());
    m_tiles.push_back(picture);
    // The number given out is the tile's place in m_tiles, so the chain and the bank must be
    // extended together.
    m_chains.putLast(hash, added);
    return added;
}

} // namespace kp
