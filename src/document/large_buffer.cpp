#include "document/large_buffer.h"

#include <cstdint>
#include <cstdlib>
#include <new>
#include <sys/mman.h>
#include <unistd.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace kp {

void adviseHugePages(void* data, std::size_t bytes) {
    constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t last = (begin + bytes) & ~(kHugePage - 1);
    if (data == nullptr || last <= first)
        return;
    ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;

std::size_t wholePages(std::size_t bytes) {
    const std::size_t page = std::size_t(::sysconf(_SC_PAGESIZE));
    return (bytes + page - 1) / page * page;
}

} // namespace

void* allocateLarge(std::size_t bytes) {
    const std::size_t length = wholePages(bytes);
    // Room to slide to a 2 MiB boundary; what lies before and after is given back.
    const std::size_t mapped = length + kHugePage;
    void* p = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        throw std::bad_alloc();
    const auto begin = reinterpret_cast<std::uintptr_t>(p);
    const std::uintptr_t aligned = (begin + kHugePage - 1) & ~std::uintptr_t(kHugePage - 1);
    if (aligned > begin)
        ::munmap(p, aligned - begin);
    if (const std::size_t after = begin + mapped - (aligned + length))
        ::munmap(reinterpret_cast<void*>(aligned + length), after);
    ::madvise(reinterpret_cast<void*>(aligned), length, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
}

void releasePages(void* data, std::size_t from, std::size_t to) {
    const auto page = std::uintptr_t(::sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (begin + from + page - 1) & ~(page - 1);
    const std::uintptr_t last = (begin + to) & ~(page - 1);
    if (data != nullptr && last > first)
        ::madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}

void freeLarge(void* data, std::size_t bytes) {
    if (data)
        ::munmap(data, wholePages(bytes));
}

void useHugePageHeap(std::size_t bytes) {
#ifdef __GLIBC__
    // Blocks below 32 MiB from the one heap, shared by every thread, which grows by `bytes` past any
    // request and is never given back.
    if (!::mallopt(M_ARENA_MAX, 1) || !::mallopt(M_MMAP_THRESHOLD, 32 << 20) ||
        !::mallopt(M_TRIM_THRESHOLD, int(2 * bytes)) || !::mallopt(M_TOP_PAD, int(bytes)))
        return;
    const auto begin = reinterpret_cast<std::uintptr_t>(::sbrk(0));
    // A block larger than what the heap has left makes it grow; volatile, so the compiler keeps the pair.
    void* volatile block = std::malloc(std::size_t(1) << 20);
    std::free(block);
    const auto end = reinterpret_cast<std::uintptr_t>(::sbrk(0));
    if (end > begin)
        adviseHugePages(reinterpret_cast<void*>(begin), end - begin);
#else
    (void)bytes;
#endif
}

} // namespace kp
