// SharedVector on its own: the inline boundary, sharing and copy on write, growth, moves, and copies
// taken on one thread while another writes, as the recovery worker takes them.

#include "document/shared_vector.h"
#include "document/terrain.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <numeric>
#include <thread>
#include <vector>

namespace {

using kp::SharedVector;

// Elements in the word itself show as an odd identity and no block bytes.
template <typename T> bool heldInline(const SharedVector<T>& v) {
    return (reinterpret_cast<std::uintptr_t>(v.block()) & 1) != 0 && v.blockBytes() == 0;
}

template <typename T> std::vector<T> counting(std::size_t n) {
    std::vector<T> v(n);
    std::iota(v.begin(), v.end(), T(1));
    return v;
}

// Up to 3 tile references or 7 bytes sit in the word; one more takes a block. Every size either side
// keeps its elements through a copy, a change of the copy and a push_back on the shared block.
template <typename T> void checkAcrossTheInlineBoundary(std::size_t inlineCapacity) {
    for (std::size_t n = 0; n <= inlineCapacity + 2; ++n) {
        SCOPED_TRACE(n);
        const std::vector<T> elements = counting<T>(n);
        SharedVector<T> v(elements);
        EXPECT_EQ(v.size(), n);
        EXPECT_TRUE(v == elements);
        if (n > 0)
            EXPECT_EQ(heldInline(v), n <= inlineCapacity);

        SharedVector<T> copy = v;
        EXPECT_EQ(copy.block(), v.block()) << "a copy shares";
        if (n > 0) {
            copy[0] = T(99);
            EXPECT_NE(copy.block(), v.block()) << "a change makes the copy its own";
            EXPECT_TRUE(v == elements) << "the original is untouched";
            EXPECT_EQ(copy[0], T(99));
        }

        SharedVector<T> grown = v;
        grown.push_back(T(77));
        EXPECT_TRUE(v == elements) << "push_back on a shared block leaves the other copy";
        std::vector<T> more = elements;
        more.push_back(T(77));
        EXPECT_TRUE(grown == more);

        SharedVector<T> moved = std::move(grown);
        EXPECT_TRUE(moved == more);
        EXPECT_TRUE(grown.empty()) << "a moved-from vector is empty";
        EXPECT_EQ(grown.block(), nullptr);
        SharedVector<T> assigned;
        assigned = std::move(moved);
        EXPECT_TRUE(assigned == more);
        EXPECT_TRUE(moved.empty());
    }
}

TEST(SharedVector, KeepsItsElementsEitherSideOfTheInlineBoundary) {
    checkAcrossTheInlineBoundary<kp::TileRef>(3);
    checkAcrossTheInlineBoundary<std::uint8_t>(7);
}

// push_back on a block of its own grows in place once there is room; a shared one is copied first.
TEST(SharedVector, PushBackReusesItsOwnBlockAndCopiesASharedOne) {
    SharedVector<std::uint8_t> v(counting<std::uint8_t>(8));
    v.push_back(9); // 8 -> a block with room for 16
    const void* block = v.block();
    v.push_back(10);
    EXPECT_EQ(v.block(), block) << "room left: no new block";
    const SharedVector<std::uint8_t> kept = v;
    v.push_back(11);
    EXPECT_NE(v.block(), block) << "shared: copied before it grows";
    EXPECT_EQ(kept.size(), 10u);
    EXPECT_EQ(v.size(), 11u);
    EXPECT_EQ(v[10], 11);
}

// The recovery worker's pattern: the editor's thread changes a layer over and over, handing a copy to
// the worker under a lock; the worker reads its copies while the next changes go on. Every copy the
// worker reads holds one value throughout, the one it had when it was taken.
TEST(SharedVector, ACopyReadOnAnotherThreadKeepsItsValueWhileTheOriginalChanges) {
    constexpr int kRounds = 2000;
    constexpr std::size_t kCells = 300;
    SharedVector<kp::TileRef> layer(kCells, kp::TileRef(0));
    std::mutex handOver;
    SharedVector<kp::TileRef> handed;
    bool done = false;
    std::atomic<int> torn{0}, read{0};
    std::thread worker([&] {
        for (;;) {
            SharedVector<kp::TileRef> copy;
            {
                const std::lock_guard<std::mutex> lock(handOver);
                if (done && handed.empty())
                    return;
                copy = std::move(handed);
            }
            if (copy.empty()) {
                std::this_thread::yield();
                continue;
            }
            const std::span<const kp::TileRef> cells = copy.get();
            for (kp::TileRef ref : cells)
                if (ref != cells[0])
                    ++torn;
            ++read;
        }
    });
    for (int round = 1; round <= kRounds; ++round) {
        for (kp::TileRef& ref : layer.edit())
            ref = kp::TileRef(round);
        const std::lock_guard<std::mutex> lock(handOver);
        handed = layer;
    }
    {
        const std::lock_guard<std::mutex> lock(handOver);
        done = true;
    }
    worker.join();
    EXPECT_EQ(torn.load(), 0);
    EXPECT_GT(read.load(), 0);
    EXPECT_EQ(layer[kCells - 1], kp::TileRef(kRounds));
}

} // namespace
