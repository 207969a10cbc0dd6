// A full canvas redraw (both layers, an icon in every cell, grid on) beside a plain copy of one such
// frame; the redraw should stay within four times the copy.

#include "canvas_renderer.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

struct Scene {
    kp::KpDocument doc;
    QImage strip{kp::kAttributeIconCount * 32, 32, QImage::Format_RGB32};
    kp::LayerToggles layers{true, true, true, true};

    Scene() {
        std::mt19937 rng(7);
        doc.bitmapInfo.header = kp::BitmapInfo::editorHeader();
        for (auto& e : doc.palette())
            e = {std::uint8_t(rng()), std::uint8_t(rng()), std::uint8_t(rng()), 0};
        doc.palette()[0] = {0, 0, 88, 0};
        // 2000 tiles whose pixels are a quarter see-through, as top tiles often are.
        doc.tiles.resize(2000);
        for (auto& t : doc.tiles)
            for (auto& b : t)
                b = rng() % 4 == 0 ? 0 : std::uint8_t(rng());
        kp::Terrain t = kp::Terrain::blank(255, 255);
        for (std::size_t c = 0; c < t.cellCount(); ++c) {
            t.ground[c] = kp::TileRef(rng() % 2000);
            t.top[c] = kp::TileRef(rng() % 2000);
            t.attributes[c] = std::uint8_t(1 + rng() % 35);
        }
        doc.terrains.push_back(std::move(t));

        strip.fill(kp::kAttributeKeyColor);
        for (int k = 0; k < kp::kAttributeIconCount; ++k)
            for (int y = 4; y < 28; ++y)
                for (int x = 4 + y % 3; x < 28; x += 3)
                    strip.setPixel(k * 32 + x, y, (x + y) % 2 ? 0xFF000000 : 0xFFFFFF00);
    }
};

const Scene& scene() {
    static const Scene s;
    return s;
}

void BM_CanvasRedraw(benchmark::State& state) {
    const Scene& s = scene();
    QImage canvas(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        kp::renderCanvas(canvas, {s.doc, 0, 100, 100, s.layers, s.strip});
        benchmark::DoNotOptimize(canvas.constBits());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * canvas.sizeInBytes());
}
BENCHMARK(BM_CanvasRedraw)->Unit(benchmark::kMicrosecond);

void BM_FrameCopy(benchmark::State& state) {
    const Scene& s = scene();
    QImage frame(kWidth, kHeight, QImage::Format_RGB32);
    kp::renderCanvas(frame, {s.doc, 0, 100, 100, s.layers, s.strip});
    QImage copy(kWidth, kHeight, QImage::Format_RGB32);
    copy.fill(0);
    const uchar* from = frame.constBits();
    uchar* to = copy.bits();
    for (auto _ : state) {
        std::memcpy(to, from, std::size_t(frame.sizeInBytes()));
        benchmark::DoNotOptimize(to);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * frame.sizeInBytes());
}
BENCHMARK(BM_FrameCopy)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
