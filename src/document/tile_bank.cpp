/*
 * Grows, shortens, shares and compares banks of tiles held in reference-counted chunks. Every
 * chunk but the last is full, which is what lets a tile be found by plain division and two banks
 * be compared chunk by chunk. Code that writes into an existing chunk first gets it through
 * ownChunk, so other banks holding it keep their tiles. Operations that may change the tiles take
 * a new stamp; sharing equal chunks does not, as the tiles stay the same.
 */
#include "document/tile_bank.h"

#include <algorithm>
#include <atomic>

namespace kp {

// Atomic, so that banks changed on different threads still get different stamps.
std::uint64_t TileBank::nextStamp() {
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

TileBank::Chunk& TileBank::ownChunk(std::size_t chunk) {
    std::shared_ptr<Chunk>& p = m_chunks[chunk];
    // A count above one means another bank holds this chunk too; writing without the copy would
    // change that bank's tiles as well.
    if (p.use_count() > 1)
        p = std::make_shared<Chunk>(*p);
    return *p;
}

TileBank::Chunk& TileBank::chunkWithRoom(std::size_t wanted) {
    if (m_chunks.empty() || m_chunks.back()->size() == kChunkTiles)
        m_chunks.push_back(std::make_shared<Chunk>());
    Chunk& chunk = ownChunk(m_chunks.size() - 1);
    const std::size_t target = std::min(kChunkTiles, chunk.size() + wanted);
    // Room at least doubles, up to a full chunk, so tiles pushed one at a time don't move the
    // chunk each time: with 100 tiles in room for 100, one more reserves 200.
    if (target > chunk.capacity())
        chunk.reserve(target == kChunkTiles ? target
                                            : std::min(kChunkTiles, std::max(target, 2 * chunk.capacity())));
    return chunk;
}

void TileBank::append(const Tile* tiles, std::size_t count) {
    m_stamp = nextStamp();
    while (count > 0) {
        Chunk& chunk = chunkWithRoom(count);
        const std::size_t n = std::min(count, kChunkTiles - chunk.size());
        chunk.insert(chunk.end(), tiles, tiles + n);
        m_size += n;
        tiles += n;
        count -= n;
    }
}

void TileBank::append(const TileBank& other) {
    m_stamp = nextStamp();
    // Whole chunks of the other bank are shared rather than copied when this bank ends on a chunk boundary.
    for (const auto& chunk : other.m_chunks) {
        // Both conditions are needed, as a chunk taken over at any other place would leave a
        // partly filled chunk in the middle of the bank.
        if (m_size % kChunkTiles == 0 && chunk->size() == kChunkTiles) {
            m_chunks.push_back(chunk);
            m_size += kChunkTiles;
        } else {
            append(chunk->data(), chunk->size());
        }
    }
}

void TileBank::appendFilled(std::size_t count, const std::function<void(Tile*, std::size_t)>& fill) {
    m_stamp = nextStamp();
    while (count > 0) {
        Chunk& chunk = chunkWithRoom(count);
        const std::size_t old = chunk.size();
        const std::size_t n = std::min(count, kChunkTiles - old);
        // The new tiles hold no defined bytes until fill has run, so fill must write all n of
        // them.
        chunk.resize(old + n);
        fill(chunk.data() + old, n);
        m_size += n;
        count -= n;
    }
}

void TileBank::resize(std::size_t count, const Tile& tile) {
    m_stamp = nextStamp();
    if (count < m_size) {
        // Rounded up: 2049 tiles need 2 chunks with 1 tile in the last, 4096 need 2 full ones, and
        // 0 needs none.
        const std::size_t chunks = (count + kChunkTiles - 1) / kChunkTiles;
        m_chunks.resize(chunks);
        const std::size_t inLast = count - (chunks == 0 ? 0 : (chunks - 1) * kChunkTiles);
        // A cut on a chunk boundary leaves the last chunk as it is, still shared and not copied.
        if (chunks > 0 && m_chunks.back()->size() != inLast)
            ownChunk(chunks - 1).resize(inLast);
        m_size = count;
        return;
    }
    appendFilled(count - m_size, [&tile](Tile* first, std::size_t n) { std::fill(first, first + n, tile); });
}

void TileBank::clear() {
    m_stamp = nextStamp();
    m_chunks.clear();
    m_chunks.shrink_to_fit();
    m_size = 0;
}

void TileBank::shareIfEqual(const TileBank& other) {
    const std::size_t n = std::min(m_chunks.size(), other.m_chunks.size());
    for (std::size_t c = 0; c < n; ++c) {
        // The pointers are compared first, so chunks already shared cost no comparison of their
        // bytes.
        if (m_chunks[c] != other.m_chunks[c] && *m_chunks[c] == *other.m_chunks[c])
            m_chunks[c] = other.m_chunks[c];
    }
}

bool operator==(const TileBank& a, const TileBank& b) {
    if (a.m_size != b.m_size)
        return false;
    // Equal sizes mean equally many chunks, each of the same length, so the same index is valid in
    // both banks.
    for (std::size_t c = 0; c < a.m_chunks.size(); ++c) {
        if (a.m_chunks[c] != b.m_chunks[c] && *a.m_chunks[c] != *b.m_chunks[c])
            return false;
    }
    return true;
}

} // namespace kp
