// A full canvas redraw (both layers, an icon in every cell, grid on) beside a plain copy of one such
// frame; the redraw should stay within four times the copy.

#include "canvas_scene.h"

#include <benchmark/benchmark.h>

// A namespace of its own, so the groups' names stay apart in kp_bench's unity file.
namespace kpbench::canvas {
namespace {

void BM_CanvasRedraw(benchmark::State& state) {
    const kpbench::FullScene& s = kpbench::fullScene();
    QImage canvas(kpbench::kFrameWidth, kpbench::kFrameHeight, QImage::Format_RGB32);
    kp::CellPictureCache cache; // kept between redraws, as the editor does
    kp::CanvasScene scene{s.doc, 0, 100, 100, s.layers, s.strip};
    scene.cellCache = &cache;
    for (auto _ : state) {
        kp::renderCanvas(canvas, scene);
        benchmark::DoNotOptimize(canvas.constBits());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * canvas.sizeInBytes());
}
BENCHMARK(BM_CanvasRedraw)->Name("canvas/BM_CanvasRedraw")->Unit(benchmark::kMicrosecond);

void BM_FrameCopy(benchmark::State& state) {
    kpbench::copyFrames(state);
}
BENCHMARK(BM_FrameCopy)->Name("canvas/BM_FrameCopy")->Unit(benchmark::kMicrosecond);

const kpbench::GoalsOf goals("canvas/", [](const kpbench::RatioReporter& r) {
    return r.ratio("canvas/BM_CanvasRedraw", "canvas/BM_FrameCopy", 4);
});

} // namespace
} // namespace kpbench::canvas
