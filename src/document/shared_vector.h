#pragma once

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <new>
#include <span>
#include <type_traits>
#include <vector>

namespace kp {

// A vector whose copies share one block of elements until one of them is changed: the history of edits
// keeps earlier versions of a document at the price of what each edit changed, not of the whole document.
// Every non-const access (operator[], data(), begin(), edit(), the changing calls) first makes the
// elements this copy's own when another copy still shares them, so read through a const reference where
// nothing is to change. A pointer or reference into the elements stays valid only until the next copy of
// the vector is taken, or the next change of its size.
//
// It takes one word: a pointer to a counted block holding the elements, or, for a few small elements (up
// to 3 tile references or 7 bytes), the elements themselves, so that a file of millions of tiny terrains
// costs a few words a terrain and not a handful of allocations each.
template <typename T> class SharedVector {
    static_assert(std::is_trivially_copyable_v<T>, "the elements are copied as bytes");

public:
    using value_type = T;
    using size_type = std::size_t;
    using iterator = T*;
    using const_iterator = const T*;

    SharedVector() = default;
    SharedVector(const std::vector<T>& elements) { assignRange(elements.data(), elements.size()); }
    SharedVector(std::initializer_list<T> elements) { assignRange(elements.begin(), elements.size()); }
    SharedVector(std::size_t count, const T& value) { assign(count, value); }
    SharedVector(const SharedVector& other) : m_word(other.m_word) {
        if (Block* b = block_())
            b->refs.fetch_add(1, std::memory_order_relaxed);
    }
    SharedVector(SharedVector&& other) noexcept : m_word(other.m_word) { other.m_word = 0; }
    SharedVector& operator=(const SharedVector& other) {
        if (this != &other) {
            SharedVector copy(other);
            swap(copy);
        }
        return *this;
    }
    SharedVector& operator=(SharedVector&& other) noexcept {
        if (this != &other) {
            release();
            m_word = other.m_word;
            other.m_word = 0;
        }
        return *this;
    }
    ~SharedVector() { release(); }

    // Reading.
    std::span<const T> get() const { return {elements(), size()}; }
    operator std::span<const T>() const { return get(); }
    std::vector<T> toVector() const { return std::vector<T>(begin(), end()); }
    std::size_t size() const {
        if (isInline())
            return std::size_t((m_word >> 1) & 7);
        const Block* b = block_();
        return b ? b->size : 0;
    }
    bool empty() const { return size() == 0; }
    const T& operator[](std::size_t i) const { return elements()[i]; }
    const T* data() const { return elements(); }
    const_iterator begin() const { return elements(); }
    const_iterator end() const { return elements() + size(); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    // Changing: the elements become this copy's own first.
    std::span<T> edit() {
        makeOwn();
        return {mutableElements(), size()};
    }
    T& operator[](std::size_t i) { return edit()[i]; }
    T* data() { return edit().data(); }
    iterator begin() { return edit().data(); }
    iterator end() {
        const std::span<T> own = edit();
        return own.data() + own.size();
    }
    void assign(std::size_t count, const T& value) {
        T* p = fresh(count);
        std::fill(p, p + count, value);
    }
    template <typename It, typename = std::enable_if_t<!std::is_integral_v<It>>> void assign(It first, It last) {
        const std::vector<T> copy(first, last);
        assignRange(copy.data(), copy.size());
    }
    void assign(std::initializer_list<T> elements) { assignRange(elements.begin(), elements.size()); }
    void resize(std::size_t count) {
        const std::size_t old = size();
        if (count == old) {
            makeOwn();
            return;
        }
        SharedVector grown;
        T* p = grown.fresh(count);
        std::memcpy(p, elements(), std::min(old, count) * sizeof(T));
        if (count > old)
            std::fill(p + old, p + count, T{});
        swap(grown);
    }
    void push_back(const T& value) {
        const std::size_t old = size();
        if (Block* b = block_(); b && b->refs.load(std::memory_order_acquire) == 1 && old < b->capacity) {
            b->data()[old] = value;
            ++b->size;
            return;
        }
        // Room for more than one at a time, so a vector built element by element is not copied each time.
        SharedVector grown;
        T* p = grown.fresh(old + 1, std::max<std::size_t>(old * 2, 4));
        std::memcpy(p, elements(), old * sizeof(T));
        p[old] = value;
        swap(grown);
    }
    void clear() {
        release();
        m_word = 0;
    }

    // What identifies the elements, to tell which copies still share them: the block copies share, or for
    // elements held in place the word holding them (an odd value, never an address), the same for every
    // copy holding those elements. Null when there are none.
    const void* block() const { return reinterpret_cast<const void*>(m_word); }
    std::size_t blockBytes() const {
        const Block* b = block_();
        return b ? sizeof(Block) + b->capacity * sizeof(T) : 0;
    }
    // Shares other's block instead of this one's when both hold the same elements.
    void shareIfEqual(const SharedVector& other) {
        if (m_word != other.m_word && std::ranges::equal(get(), other.get()))
            *this = other;
    }

    friend bool operator==(const SharedVector& a, const SharedVector& b) {
        return a.m_word == b.m_word || std::ranges::equal(a.get(), b.get());
    }
    friend bool operator==(const SharedVector& a, const std::vector<T>& b) { return std::ranges::equal(a.get(), b); }

    void swap(SharedVector& other) noexcept { std::swap(m_word, other.m_word); }

private:
    struct alignas(16) Block {
        std::atomic<std::uint32_t> refs{1};
        std::uint32_t size = 0;
        std::uint32_t capacity = 0;
        T* data() { return reinterpret_cast<T*>(this + 1); }
        const T* data() const { return reinterpret_cast<const T*>(this + 1); }
    };
    // Elements held in the word itself: its lowest byte marks them (bit 0) and counts them (bits 1-3); they
    // follow at the first offset aligned for T. Only where the word's lowest byte comes first in memory.
    static constexpr std::size_t kInlineOffset = alignof(T) > 1 ? alignof(T) : 1;
    static constexpr std::size_t kInlineCapacity =
        std::endian::native == std::endian::little && kInlineOffset < sizeof(std::uintptr_t)
            ? std::min<std::size_t>((sizeof(std::uintptr_t) - kInlineOffset) / sizeof(T), 7)
            : 0;

    bool isInline() const { return (m_word & 1) != 0; }
    Block* block_() const { return isInline() ? nullptr : reinterpret_cast<Block*>(m_word); }
    const T* elements() const {
        if (isInline())
            return reinterpret_cast<const T*>(reinterpret_cast<const unsigned char*>(&m_word) + kInlineOffset);
        const Block* b = block_();
        return b ? b->data() : nullptr;
    }
    T* mutableElements() {
        if (isInline())
            return reinterpret_cast<T*>(reinterpret_cast<unsigned char*>(&m_word) + kInlineOffset);
        Block* b = block_();
        return b ? b->data() : nullptr;
    }
    void release() {
        Block* b = block_();
        if (b && b->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            b->~Block();
            ::operator delete(static_cast<void*>(b), std::align_val_t(alignof(Block)));
        }
    }
    // Makes the elements this copy's own, copying them when another copy shares them.
    void makeOwn() {
        Block* b = block_();
        if (!b || b->refs.load(std::memory_order_acquire) == 1)
            return;
        SharedVector own;
        std::memcpy(own.fresh(b->size), b->data(), b->size * sizeof(T));
        swap(own);
    }
    // Room of this copy's own for count elements, whose old values need not be kept.
    T* fresh(std::size_t count, std::size_t capacity = 0) {
        release();
        m_word = 0;
        capacity = std::max(capacity, count);
        if (capacity <= kInlineCapacity) {
            m_word = std::uintptr_t(1 | (count << 1));
            return mutableElements();
        }
        void* memory = ::operator new(sizeof(Block) + capacity * sizeof(T), std::align_val_t(alignof(Block)));
        Block* b = new (memory) Block;
        b->size = std::uint32_t(count);
        b->capacity = std::uint32_t(capacity);
        m_word = reinterpret_cast<std::uintptr_t>(b);
        return b->data();
    }
    void assignRange(const T* from, std::size_t count) {
        T* p = fresh(count);
        if (count > 0)
            std::memcpy(p, from, count * sizeof(T));
    }

    std::uintptr_t m_word = 0;
};

} // namespace kp
