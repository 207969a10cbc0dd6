/*
 * Numbers the distinct tiles of several documents by how they look with the top row first. Each
 * added document takes the next slot. Its tiles are tried at a guessed place in the first
 * document, then along the hash chains, and get a new number when neither finds an equal. A number
 * stands for the slot and tile where the picture was first met, so pictures are read back through
 * the stored document pointers, not from copies.
 */
#include "document/tile_identity.h"

#include "document/tile_hash.h"

#include <cstring>

namespace kp {

Tile flippedRows(const Tile& tile) {
    Tile out;
    for (int r = 0; r < kTileSide; ++r)
        std::memcpy(out.data() + r * kTileSide, tile.data() + (kTileSide - 1 - r) * kTileSide, kTileSide);
    return out;
}

Tile TileIdentity::topDownTile(int slot, std::int32_t tile) const {
    const KpDocument& doc = *m_docs[std::size_t(slot)];
    const Tile& stored = doc.tiles[std::size_t(tile)];
    return doc.bitmapInfo.topDown() ? stored : flippedRows(stored);
}

Tile TileIdentity::picture(std::int32_t id) const {
    const Where& w = m_first[std::size_t(id)];
    return topDownTile(w.slot, w.tile);
}

int TileIdentity::add(const KpDocument& doc) {
    const int slot = int(m_docs.size());
    m_docs.push_back(&doc);
    std::vector<std::int32_t>& ids = m_ids.emplace_back(doc.tiles.size(), -1);
    if (slot == 0)
        m_chains.reserve(doc.tiles.size());
    const bool flip = !doc.bitmapInfo.topDown();
    // Versions of one tileset mostly keep their tiles in the order they were, a few places on after a
    // tile was dropped or added: each tile is first compared with the first document's tile where the
    // last one found its equal, which costs less than hashing it.
    const KpDocument* guessed = slot > 0 && m_docs[0]->bitmapInfo.topDown() == !flip ? m_docs[0] : nullptr;
    // Distance from a tile's place here to its equal's place in the first document: when tile 10
    // turns out to equal tile 12 there, shift becomes 2 and tile 11 is tried against tile 13. A
    // wrong guess costs one comparison and falls through to the hash.
    std::ptrdiff_t shift = 0;
    for (std::size_t i = 0; i < doc.tiles.size(); ++i) {
        const Tile& stored = doc.tiles[i];
        const std::ptrdiff_t guess = std::ptrdiff_t(i) + shift;
        if (guessed && guess >= 0 && guess < std::ptrdiff_t(guessed->tiles.size()) &&
            guessed->tiles[std::size_t(guess)] == stored) {
            ids[i] = m_ids[0][std::size_t(guess)];
            continue;
        }
        const Tile flipped = flip ? flippedRows(stored) : Tile{};
        const Tile& picture = flip ? flipped : stored;
        const std::uint64_t hash = tileHash(picture);
        std::int32_t found = -1;
        for (std::int32_t k = m_chains.first(hash); k >= 0; k = m_chains.next(k)) {
            const Where& w = m_first[std::size_t(k)];
            const KpDocument& other = *m_docs[std::size_t(w.slot)];
            // Two banks with the same row order can be compared as stored; otherwise the other
            // tile is turned top row first, as picture already is.
            const bool same = other.bitmapInfo.topDown() == !flip ? other.tiles[std::size_t(w.tile)] == stored
                                                                  : topDownTile(w.slot, w.tile) == picture;
            if (same) {
                found = k;
                break;
            }
        }
        if (found < 0) {
            found = std::int32_t(m_first.size());
            m_first.push_back({slot, std::int32_t(i)});
            m_chains.putLast(hash, found);
        } else if (m_first[std::size_t(found)].slot == 0) {
            shift = std::ptrdiff_t(m_first[std::size_t(found)].tile) - std::ptrdiff_t(i);
        }
        ids[i] = found;
    }
    return slot;
}

} // namespace kp
