#pragma once

#include "bitmap_info.h"

#include <array>
#include <cstdint>
#include <vector>

namespace kp {

// Nearest: every pixel of one colour gets the same entry. Ordered: an 8 x 8 Bayer pattern, aligned to
// the picture's pixel grid, nudges colours the palette does not hold before the nearest entry is taken.
enum class DitherMode { Nearest, Ordered };

// What Dither has learnt about one palette during one run: the palette's colours in CIELAB and the entry
// chosen for every colour met so far. A cache serves the palette it was first used with.
class DitherCache {
public:
    explicit DitherCache(DitherMode mode = DitherMode::Nearest) : m_mode(mode) {}

    // The entry for one pixel; see Dither.
    int map(int x, int y, const PaletteEntry& colour, const Palette& palette) {
        if (&palette != m_bound)
            bind(palette);
        const std::uint32_t rgb =
            std::uint32_t(colour.red) << 16 | std::uint32_t(colour.green) << 8 | colour.blue;
        const std::uint16_t known = find(rgb);
        if (known & kExact || (known && m_mode == DitherMode::Nearest))
            return (known & kIndexMask) - 1;
        return m_mode == DitherMode::Nearest ? learn(rgb) : ordered(x, y, rgb);
    }

    // How many colours needed a search of the palette (for tests: each distinct colour once).
    std::size_t searches() const { return m_searches; }

private:
    struct Lab {
        float l, a, b;
    };
    // Values: 0 unknown, else entry + 1, with kExact when the palette holds the colour itself.
    static constexpr std::uint16_t kExact = 0x8000;
    static constexpr std::uint16_t kIndexMask = 0x01FF;
    // Keys carry this bit so that black is not mistaken for an empty slot.
    static constexpr std::uint32_t kUsed = 0x01000000;

    // The colours met so far, in an open-addressed table a few times larger than their number: small
    // enough to stay in the processor's caches, where a table of every possible colour would not.
    std::uint16_t find(std::uint32_t rgb) const {
        const std::uint32_t key = rgb | kUsed;
        for (std::size_t slot = (key * 0x9E3779B1u) >> m_shift;; slot = (slot + 1) & m_mask) {
            if (m_keys[slot] == key)
                return m_values[slot];
            if (m_keys[slot] == 0)
                return 0;
        }
    }
    void remember(std::uint32_t rgb, std::uint16_t value);

    void bind(const Palette& palette);
    int learn(std::uint32_t rgb);
    int ordered(int x, int y, std::uint32_t rgb);
    int nearest(const Lab& lab) const;
    static Lab toLab(std::uint32_t rgb);

    DitherMode m_mode;
    const Palette* m_bound = nullptr;
    std::vector<std::uint32_t> m_keys;
    std::vector<std::uint16_t> m_values;
    std::size_t m_mask = 0;
    int m_shift = 32;
    std::size_t m_count = 0;
    std::array<Lab, 256> m_lab{};
    std::vector<std::uint8_t> m_byLightness; // entries sorted by L*, then by index
    std::vector<float> m_sortedL;
    std::size_t m_searches = 0;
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
