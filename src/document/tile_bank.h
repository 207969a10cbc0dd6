#pragma once

#include "document/large_buffer.h"
#include "document/tile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace kp {

// Takes blocks of 2 MiB and more straight from the system on 2 MiB boundaries with huge pages asked for
// there, so a full chunk of a tile bank, read from a file or copied for a change, costs one page fault
// rather than 512.
template <typename T> struct ChunkAllocator {
    using value_type = T;
    ChunkAllocator() = default;
    template <typename U> ChunkAllocator(const ChunkAllocator<U>&) {}
    T* allocate(std::size_t n) {
        const std::size_t bytes = n * sizeof(T);
        if (bytes < kAlignedFrom)
            return static_cast<T*>(::operator new(bytes));
        return static_cast<T*>(allocateLarge(bytes));
    }
    // Growing a chunk leaves its new tiles as they are: whoever grows it writes them (appendFilled), so
    // tens of megabytes read from a file are not first cleared.
    template <typename U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <typename U, typename... Args> void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    void deallocate(T* p, std::size_t n) {
        if (n * sizeof(T) >= kAlignedFrom)
            freeLarge(p, n * sizeof(T));
        else
            ::operator delete(p);
    }
    friend bool operator==(const ChunkAllocator&, const ChunkAllocator&) { return true; }

    static constexpr std::size_t kAlignedFrom = std::size_t(2) << 20;
};

// The tile bank: tiles in chunks of 2048 (2 MiB), each chunk shared by the copies of the bank until one of
// them changes it, so the history of edits keeps an earlier bank at the price of the chunks an edit touched.
// Appending touches only the last chunk. Reading goes through the const operator[]; a tile is changed
// only through edit(), which first makes its chunk this bank's own.
//
// Every bank carries a stamp from one counter that only grows: a new one when the bank is made and at
// every access that may change its tiles, the copy's when it is copied. Two banks with the same stamp
// therefore hold the same tiles, which lets caches of what the tiles look like know when they are stale.
// (A reference from edit() must not be kept past a read of the stamp.)
class TileBank {
public:
    static constexpr std::size_t kChunkTiles = 2048;
    using Chunk = std::vector<Tile, ChunkAllocator<Tile>>;

    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = Tile;
        using difference_type = std::ptrdiff_t;
        using pointer = const Tile*;
        using reference = const Tile&;

        const_iterator() = default;
        const_iterator(const TileBank* bank, std::size_t index) : m_bank(bank), m_index(index) {}
        reference operator*() const { return (*m_bank)[m_index]; }
        pointer operator->() const { return &(*m_bank)[m_index]; }
        reference operator[](difference_type n) const { return (*m_bank)[m_index + std::size_t(n)]; }
        const_iterator& operator++() { return ++m_index, *this; }
        const_iterator operator++(int) { return {m_bank, m_index++}; }
        const_iterator& operator--() { return --m_index, *this; }
        const_iterator operator--(int) { return {m_bank, m_index--}; }
        const_iterator& operator+=(difference_type n) { return m_index += std::size_t(n), *this; }
        const_iterator& operator-=(difference_type n) { return m_index -= std::size_t(n), *this; }
        friend const_iterator operator+(const_iterator i, difference_type n) { return i += n; }
        friend const_iterator operator+(difference_type n, const_iterator i) { return i += n; }
        friend const_iterator operator-(const_iterator i, difference_type n) { return i -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
            return difference_type(a.m_index) - difference_type(b.m_index);
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) {
            return a.m_index == b.m_index;
        }
        friend auto operator<=>(const const_iterator& a, const const_iterator& b) {
            return a.m_index <=> b.m_index;
        }

    private:
        const TileBank* m_bank = nullptr;
        std::size_t m_index = 0;
    };

    TileBank() = default;
    TileBank(const TileBank&) = default;
    TileBank& operator=(const TileBank&) = default;
    // The bank moved from is left empty, with a stamp of its own.
    TileBank(TileBank&& other) noexcept
        : m_chunks(std::move(other.m_chunks)), m_size(other.m_size), m_stamp(other.m_stamp) {
        other.m_chunks.clear();
        other.m_size = 0;
        other.m_stamp = nextStamp();
    }
    TileBank& operator=(TileBank&& other) noexcept {
        if (this != &other) {
            m_chunks = std::move(other.m_chunks);
            m_size = other.m_size;
            m_stamp = other.m_stamp;
            other.m_chunks.clear();
            other.m_size = 0;
            other.m_stamp = nextStamp();
        }
        return *this;
    }
    TileBank(std::initializer_list<Tile> tiles) { append(tiles.begin(), tiles.size()); }
    TileBank(std::size_t count, const Tile& tile) { resize(count, tile); }

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    const Tile& operator[](std::size_t i) const { return (*m_chunks[i / kChunkTiles])[i % kChunkTiles]; }
    const Tile& back() const { return (*this)[m_size - 1]; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, m_size}; }

    // The tile to change, in a chunk of this bank's own.
    Tile& edit(std::size_t i) {
        m_stamp = nextStamp();
        return ownChunk(i / kChunkTiles)[i % kChunkTiles];
    }
    void push_back(const Tile& tile) { append(&tile, 1); }
    void append(const Tile* tiles, std::size_t count);
    void append(const TileBank& other);
    // Adds count tiles, handing each run of new tiles that lies in one chunk to fill(first, n) to be
    // written; reading a bank straight from a file goes through here.
    void appendFilled(std::size_t count, const std::function<void(Tile*, std::size_t)>& fill);
    // Shortens the bank, or lengthens it with copies of tile.
    void resize(std::size_t count, const Tile& tile = Tile{});
    void clear();

    // The runs of tiles in order, one per chunk, for writing them out.
    template <typename F> void forEachRun(F&& f) const {
        for (const auto& chunk : m_chunks)
            f(std::span<const Tile>(chunk->data(), chunk->size()));
    }
    // Each chunk's identity and size in bytes, to tell which banks still share it.
    template <typename F> void forEachBlock(F&& f) const {
        for (const auto& chunk : m_chunks)
            f(static_cast<const void*>(chunk.get()), chunk->capacity() * sizeof(Tile));
    }
    // Takes over other's chunks wherever both banks hold the same tiles in them.
    void shareIfEqual(const TileBank& other);

    // Equal stamps mean equal tiles (see above).
    std::uint64_t stamp() const { return m_stamp; }

    friend bool operator==(const TileBank& a, const TileBank& b);
    friend bool operator==(const TileBank& a, const std::vector<Tile>& b) {
        return a.size() == b.size() && std::equal(b.begin(), b.end(), a.begin());
    }

private:
    static std::uint64_t nextStamp();
    Chunk& ownChunk(std::size_t chunk);
    // The last chunk, made this bank's own, with room for at least one more tile.
    Chunk& chunkWithRoom(std::size_t wanted);

    std::vector<std::shared_ptr<Chunk>> m_chunks;
    std::size_t m_size = 0;
    std::uint64_t m_stamp = nextStamp();
};

} // namespace kp
