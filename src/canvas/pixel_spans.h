#pragma once

// The canvas renderer's inner loops over runs of pixels: palette lookups, the top layer keyed by its
// see-through indices, attribute icons and the widening of a row for the zoom. They live in a header so
// they are inlined where the renderer composes a line.

#include "canvas/canvas_renderer.h"
#include "tile_painter/tile_painter.h"

#include <QRgb>

#include <cstdint>
#include <cstring>

namespace kp::pixel_spans {

// Sixteen palette indices at once; GCC and Clang turn operations on it into vector instructions.
using Indices16 = std::uint8_t __attribute__((vector_size(16)));

inline Indices16 broadcast(std::uint8_t index) {
    Indices16 v;
    for (int i = 0; i < 16; ++i)
        v[i] = index;
    return v;
}

// The palette indices whose colour is the see-through one. Palettes usually have one or two; with up to
// kMaxFew of them the top layer is keyed by comparing indices sixteen at a time, and only then looked up.
// Slots past count repeat the first, so every compare is harmless.
struct SeeThroughIndices {
    static constexpr int kMaxFew = 4;
    int count = 0;
    std::array<Indices16, kMaxFew> few{};

    explicit SeeThroughIndices(const ColourTable& colours) {
        std::array<std::uint8_t, kMaxFew> found{};
        for (std::size_t i = 0; i < colours.size(); ++i)
            if (colours[i] == kEmptyColor && count++ < kMaxFew)
                found[std::size_t(count - 1)] = std::uint8_t(i);
        for (int k = 0; k < kMaxFew; ++k)
            few[std::size_t(k)] = broadcast(k < count ? found[std::size_t(k)] : found[0]);
    }
    bool areFew() const { return count <= kMaxFew; }
    bool seeThrough(std::uint8_t index) const {
        for (const Indices16& key : few)
            if (key[0] == index)
                return true;
        return false;
    }
};

inline void lookUp(QRgb* __restrict out, int n, const ColourTable& colours,
                   const std::uint8_t* __restrict indices) {
    for (int i = 0; i < n; ++i)
        out[i] = colours[indices[i]];
}

// The top's index where it is not see-through, else the ground's.
inline void pickIndices(std::uint8_t* __restrict picked, int n, const std::uint8_t* __restrict ground,
                        const std::uint8_t* __restrict top, const SeeThroughIndices& keys) {
    int i = 0;
    for (; i + 16 <= n; i += 16) {
        Indices16 t;
        Indices16 g;
        std::memcpy(&t, top + i, sizeof t);
        std::memcpy(&g, ground + i, sizeof g);
        const auto see =
            Indices16((t == keys.few[0]) | (t == keys.few[1]) | (t == keys.few[2]) | (t == keys.few[3]));
        const Indices16 p = (g & see) | (t & ~see);
        std::memcpy(picked + i, &p, sizeof p);
    }
    for (; i < n; ++i)
        picked[i] = keys.seeThrough(top[i]) ? ground[i] : top[i];
}

// The slower way for palettes with many see-through entries: compare colours.
inline void pickColours(QRgb* __restrict out, int n, const ColourTable& colours,
                        const std::uint8_t* __restrict ground, const std::uint8_t* __restrict top) {
    for (int i = 0; i < n; ++i) {
        const QRgb t = colours[top[i]];
        const QRgb g = colours[ground[i]];
        out[i] = t != kEmptyColor ? t : g;
    }
}

inline void drawIcon(QRgb* __restrict out, int n, const QRgb* __restrict icon) {
    for (int i = 0; i < n; ++i)
        out[i] = icon[i] != kAttributeKeyColor ? icon[i] : out[i];
}

// Repeats each of n pixels zoom times, leaving out the first skip copies of the first pixel.
inline void widen(QRgb* __restrict out, const QRgb* __restrict in, int n, int zoom, int skip) {
    if (n <= 0)
        return;
    const int first = zoom - skip;
    std::fill_n(out, first, in[0]);
    out += first;
    switch (zoom) {
    case 2: {
        // Four pixels at a time become eight.
        using Pixels4 = std::uint32_t __attribute__((vector_size(16)));
        int i = 1;
        for (; i + 4 <= n; i += 4, out += 8) {
            Pixels4 v;
            std::memcpy(&v, in + i, sizeof v);
            const Pixels4 low = __builtin_shufflevector(v, v, 0, 0, 1, 1);
            const Pixels4 high = __builtin_shufflevector(v, v, 2, 2, 3, 3);
            std::memcpy(out, &low, sizeof low);
            std::memcpy(out + 4, &high, sizeof high);
        }
        for (; i < n; ++i, out += 2)
            out[0] = out[1] = in[i];
        break;
    }
    case 4:
        for (int i = 1; i < n; ++i, out += 4)
            out[0] = out[1] = out[2] = out[3] = in[i];
        break;
    default:
        for (int i = 1; i < n; ++i, out += zoom)
            std::fill_n(out, zoom, in[i]);
        break;
    }
}

} // namespace kp::pixel_spans
