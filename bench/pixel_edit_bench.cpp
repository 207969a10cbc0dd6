// Pixel editing on a 255 x 255 terrain (an 8160 x 8160 picture), each step beside the plain work it
// is measured against in the same run; the ratios are printed at the end. Goals: Enter within 3x a
// plain fill of the picture, Apply with nothing changed within 3x one pass comparing the picture with
// a copy of itself, a flood fill of the whole picture within 5x a plain fill, and a pencil move's
// redraw of a 1920 x 1080 canvas within 4x a copy of one frame.

#include "canvas_scene.h"
#include "flood_fill.h"
#include "fold_back.h"
#include "tile_painter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

struct Scene {
    kp::KpDocument doc = kpbench::canvasDocument(false);
    QImage strip = kpbench::attributeStrip(false);
};

Scene& scene() {
    static Scene s;
    return s;
}

// One picture shared by the steps, so no step pays for first touching its memory.
kp::PixelEditBuffer& buffer() {
    static kp::PixelEditBuffer b;
    if (b.isNull())
        kp::drawLayerIntoBuffer(b, scene().doc, 0, kp::EditedLayer::Ground);
    return b;
}

void BM_PlainFill(benchmark::State& state) {
    QImage& image = buffer().image();
    QRgb colour = 0xFF000001;
    for (auto _ : state) {
        image.fill(colour++);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainFill)->Unit(benchmark::kMillisecond);

void BM_Enter(benchmark::State& state) {
    kp::PixelEditBuffer& b = buffer();
    for (auto _ : state) {
        kp::drawLayerIntoBuffer(b, scene().doc, 0, kp::EditedLayer::Ground);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Enter)->Unit(benchmark::kMillisecond);

void BM_CompareWithCopy(benchmark::State& state) {
    kp::drawLayerIntoBuffer(buffer(), scene().doc, 0, kp::EditedLayer::Ground);
    const QImage& image = buffer().image();
    const QImage copy = image.copy();
    for (auto _ : state) {
        bool same = true;
        for (int y = 0; y < image.height(); ++y) {
            const auto* a = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            const auto* b = reinterpret_cast<const QRgb*>(copy.constScanLine(y));
            same &= std::equal(a, a + image.width(), b);
        }
        benchmark::DoNotOptimize(same);
    }
}
BENCHMARK(BM_CompareWithCopy)->Unit(benchmark::kMillisecond);

void BM_ApplyUnchanged(benchmark::State& state) {
    kp::drawLayerIntoBuffer(buffer(), scene().doc, 0, kp::EditedLayer::Ground);
    // Every tile is in use and no cell changes, so the document stays as it is from one round to the next.
    for (auto _ : state) {
        const kp::FoldBackResult result =
            kp::foldBackBuffer(scene().doc, 0, kp::EditedLayer::Ground, buffer());
        benchmark::DoNotOptimize(result);
    }
    if (scene().doc.tileCount() != 2000)
        state.SkipWithError("the document changed");
}
BENCHMARK(BM_ApplyUnchanged)->Unit(benchmark::kMillisecond);

void BM_FloodFillWhole(benchmark::State& state) {
    QImage& image = buffer().image();
    image.fill(kp::kEmptyColor);
    QRgb colour = 0xFF000001;
    for (auto _ : state) {
        // With a yield, as the editor runs it; the picture is one colour, so the whole of it is filled.
        const kp::FillOutcome outcome =
            kp::fillPix(image, {4000, 4000}, colour++, [](const QRect&) { return true; });
        benchmark::DoNotOptimize(outcome);
    }
}
BENCHMARK(BM_FloodFillWhole)->Unit(benchmark::kMillisecond);

using kpbench::kFrameHeight;
using kpbench::kFrameWidth;

void BM_PencilMoveRedraw(benchmark::State& state) {
    kp::drawLayerIntoBuffer(buffer(), scene().doc, 0, kp::EditedLayer::Ground);
    QImage canvas(kFrameWidth, kFrameHeight, QImage::Format_RGB32);
    const kp::LayerToggles layers{true, true, false, true};
    int x = 0;
    for (auto _ : state) {
        const QPoint from(3200 + x % 1000, 3300);
        buffer().drawLine(from, from + QPoint(3, 2), 1, 0xFF123456);
        ++x;
        kp::renderCanvas(canvas,
                         {scene().doc, 0, 100, 100, layers, scene().strip, nullptr, &buffer().image()});
        benchmark::DoNotOptimize(canvas.constBits());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PencilMoveRedraw)->Unit(benchmark::kMicrosecond);

void BM_FrameCopy(benchmark::State& state) {
    kpbench::copyFrames(state);
}
BENCHMARK(BM_FrameCopy)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return kpbench::runWithRatios(argc, argv, [](const kpbench::RatioReporter& r) {
        bool met = r.ratio("BM_Enter", "BM_PlainFill", 3);
        met &= r.ratio("BM_ApplyUnchanged", "BM_CompareWithCopy", 3);
        met &= r.ratio("BM_FloodFillWhole", "BM_PlainFill", 5);
        met &= r.ratio("BM_PencilMoveRedraw", "BM_FrameCopy", 4);
        return met;
    });
}
