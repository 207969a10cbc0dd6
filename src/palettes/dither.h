#pragma once

#include "document/bitmap_info.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

namespace kp {

// Nearest: every pixel of one colour gets the same entry. Ordered: an 8 x 8 Bayer pattern, aligned to
// the picture's pixel grid, nudges colours the palette does not hold before the nearest entry is taken.
enum class DitherMode { Nearest, Ordered };

// What Dither has learnt about one palette during one run: the palette's colours in CIELAB, the entry
// chosen for every colour met so far in a table of all 2^24 colours, for each cell of 8 x 8 x 8 colours
// the few entries that can be nearest to a colour in it, and the fewer still for each of the cell's eight
// blocks of 4 x 4 x 4. A cache serves the palette it was first used with. Once prepared for that palette,
// several threads may map colours at once.
class DitherCache {
public:
    explicit DitherCache(DitherMode mode = DitherMode::Nearest) : m_mode(mode) {}
    ~DitherCache();
    DitherCache(const DitherCache&) = delete;
    DitherCache& operator=(const DitherCache&) = delete;

    // Binds the cache to the palette before threads share it.
    void prepare(const Palette& palette) {
        if (&palette != m_bound)
            bind(palette);
    }

    // The entry for one pixel; see Dither.
    int map(int x, int y, const PaletteEntry& colour, const Palette& palette) {
        prepare(palette);
        const std::uint32_t rgb =
            std::uint32_t(colour.red) << 16 | std::uint32_t(colour.green) << 8 | colour.blue;
        const std::uint16_t known = find(rgb);
        if (known & kExact || (known && m_mode == DitherMode::Nearest))
            return (known & kIndexMask) - 1;
        return m_mode == DitherMode::Nearest ? learn(rgb) : ordered(x, y, rgb);
    }

    // Starts loading what the cache knows of a colour that will be mapped soon.
    void prefetch(const PaletteEntry& colour) const {
        if (m_table)
            __builtin_prefetch(
                m_table + (std::uint32_t(colour.red) << 16 | std::uint32_t(colour.green) << 8 | colour.blue));
    }

    // How many colours needed a search of the palette (for tests: each distinct colour once).
    std::size_t searches() const;

    // The entry nearest in CIELAB by a search of all 256 entries, for checking the quicker ways.
    int nearestBySearch(std::uint32_t rgb) const { return scan(toLab(rgb)); }

private:
    struct Lab {
        float l, a, b;
    };
    // The CIELAB coordinates a cube of colours can take, each within [lo, hi].
    struct LabBox {
        double lo[3], hi[3];
    };
    // Values: 0 unknown, else entry + 1, with kExact when the palette holds the colour itself.
    static constexpr std::uint16_t kExact = 0x8000;
    static constexpr std::uint16_t kIndexMask = 0x01FF;
    // The candidate grid: cells of 8 levels a channel, at most kMaxCandidates entries each.
    static constexpr int kCellBits = 3;
    static constexpr int kCellsPerChannel = 256 >> kCellBits;
    static constexpr int kMaxCandidates = 31;
    static constexpr std::uint8_t kUnbuilt = 0;
    static constexpr std::uint8_t kCrowded = 0xFF; // too many candidates: search the whole palette
    // Blocks of 4 levels a channel, at most kMaxBlockCandidates entries each, kCrowded for the cell's.
    static constexpr int kBlockBits = 2;
    static constexpr int kMaxBlockCandidates = 8;

    static std::uint32_t cubeOf(std::uint32_t rgb, int bits) {
        const std::uint32_t r = rgb >> 16 & 0xFF, g = rgb >> 8 & 0xFF, b = rgb & 0xFF;
        return (r >> bits) << (2 * (8 - bits)) | (g >> bits) << (8 - bits) | (b >> bits);
    }

    std::uint16_t find(std::uint32_t rgb) const {
        return std::atomic_ref<std::uint16_t>(m_table[rgb]).load(std::memory_order_relaxed);
    }
    void remember(std::uint32_t rgb, std::uint16_t value) {
        std::atomic_ref<std::uint16_t>(m_table[rgb]).store(value, std::memory_order_relaxed);
    }

    void bind(const Palette& palette);
    int learn(std::uint32_t rgb);
    int ordered(int x, int y, std::uint32_t rgb);
    int nearest(std::uint32_t rgb);
    int scan(const Lab& lab) const;
    std::uint8_t buildCell(std::size_t cell);
    std::uint8_t buildBlock(std::size_t block, std::uint8_t cellState, const std::uint8_t* cellCandidates);
    int prune(const LabBox& box, const std::uint8_t* entries, int count, std::uint8_t* out, int room) const;
    static LabBox boxOf(std::uint32_t cube, int bits);
    static Lab toLab(std::uint32_t rgb);

    DitherMode m_mode;
    const Palette* m_bound = nullptr;
    std::uint16_t* m_table = nullptr; // 2^24 entries, zeroed by the system page by page as they are used
    std::array<Lab, 256> m_lab{};
    std::vector<std::uint8_t> m_byLightness; // entries sorted by L*, then by index
    std::vector<float> m_sortedL;
    // Per cell: kUnbuilt, kCrowded or 1 + the number of candidates, set once the candidates are written.
    std::vector<std::uint8_t> m_cellState;
    std::vector<std::uint8_t> m_candidates; // kMaxCandidates per cell, in increasing index
    // The same for blocks, whose candidates are those of the cell's that can be nearest in the block.
    std::vector<std::uint8_t> m_blockState;
    std::vector<std::uint8_t> m_blockCandidates;
    std::array<std::uint8_t, 256> m_all{}; // 0, 1, ..., 255
};

// Maps a colour (blue, green, red, ignored) onto the palette: a colour the palette holds maps to the
// lowest entry holding it, any other to the entry nearest in CIELAB (CIE76), ties to the lowest entry.
// x and y, the pixel's place, matter only to the ordered mode. Neither the colour nor the palette is
// changed. Each distinct colour is worked out once per cache.
inline int Dither(int x, int y, const PaletteEntry& colour, const Palette& palette, DitherCache& cache) {
    return cache.map(x, y, colour, palette);
}

// CIELAB of an sRGB colour (D65), for measuring colour error.
std::array<float, 3> cielab(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

} // namespace kp
