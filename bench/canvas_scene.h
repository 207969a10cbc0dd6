#pragma once

// What the canvas benchmarks share: a 255 x 255 terrain over 2000 random tiles, a plain attribute
// strip and the frame copy they are measured against.

#include "canvas/canvas_renderer.h"
#include "ratio_reporter.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>

namespace kpbench {

constexpr int kFrameWidth = 1920;
constexpr int kFrameHeight = 1080;

// Tiles a quarter see-through, as top tiles often are; with layers, every cell has a top tile and an
// attribute icon too.
inline kp::KpDocument canvasDocument(bool allLayers) {
    kp::KpDocument doc;
    std::mt19937 rng(7);
    doc.bitmapInfo.header = kp::BitmapInfo::editorHeader();
    for (auto& e : doc.palette())
        e = {std::uint8_t(rng()), std::uint8_t(rng()), std::uint8_t(rng()), 0};
    doc.palette()[0] = {0, 0, 88, 0};
    doc.tiles.resize(2000);
    for (std::size_t i = 0; i < doc.tiles.size(); ++i)
        for (auto& b : doc.tiles.edit(i))
            b = rng() % 4 == 0 ? 0 : std::uint8_t(rng());
    kp::Terrain t = kp::Terrain::blank(255, 255);
    for (std::size_t c = 0; c < t.cellCount(); ++c) {
        t.ground[c] = kp::TileRef(rng() % 2000);
        if (allLayers) {
            t.top[c] = kp::TileRef(rng() % 2000);
            t.attributes[c] = std::uint8_t(1 + rng() % 35);
        }
    }
    doc.terrains.push_back(std::move(t));
    return doc;
}

// An icon strip of the right size; with figures, every icon is a pattern of opaque pixels.
inline QImage attributeStrip(bool figures) {
    QImage strip(kp::kAttributeIconCount * 32, 32, QImage::Format_RGB32);
    strip.fill(kp::kAttributeKeyColor);
    if (figures)
        for (int k = 0; k < kp::kAttributeIconCount; ++k)
            for (int y = 4; y < 28; ++y)
                for (int x = 4 + y % 3; x < 28; x += 3)
                    strip.setPixel(k * 32 + x, y, (x + y) % 2 ? 0xFF000000 : 0xFFFFFF00);
    return strip;
}

// The whole picture: the terrain with every layer, figured icons, every layer shown, made once.
struct FullScene {
    kp::KpDocument doc = canvasDocument(true);
    QImage strip = attributeStrip(true);
    kp::LayerToggles layers{true, true, true, true};
};

inline const FullScene& fullScene() {
    static const FullScene s;
    return s;
}

// The baseline of a redraw: copying one finished frame.
inline void copyFrames(benchmark::State& state) {
    QImage frame(kFrameWidth, kFrameHeight, QImage::Format_RGB32);
    frame.fill(0xFF445566);
    QImage copy(kFrameWidth, kFrameHeight, QImage::Format_RGB32);
    copy.fill(0);
    for (auto _ : state) {
        std::memcpy(copy.bits(), frame.constBits(), std::size_t(frame.sizeInBytes()));
        benchmark::DoNotOptimize(copy.bits());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * frame.sizeInBytes());
}

} // namespace kpbench
