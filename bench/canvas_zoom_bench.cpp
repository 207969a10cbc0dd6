// Canvas redraws at the zoom levels, a scroll step and the pixel-edit picture at 8x, each against
// copying one 1920 x 1080 frame in the same run (goal: at most three times the copy), and the first
// redraw after opening a 30,000-tile file (reported). Redraws keep their cell pictures between runs as
// the editor does.

#include "canvas_scene.h"
#include "document/kp_reader.h"
#include "document/kp_writer.h"
#include "large_document.h"

#include <benchmark/benchmark.h>

#include <cstdio>

// A namespace of its own, so the groups' names stay apart in kp_bench's unity file.
namespace kpbench::canvas_zoom {
namespace {

void redraw(benchmark::State& state, int zoom, bool scrollStep, const QImage* picture) {
    const kpbench::FullScene& s = kpbench::fullScene();
    QImage canvas(kpbench::kFrameWidth, kpbench::kFrameHeight, QImage::Format_RGB32);
    // The editor keeps its cell pictures between redraws; the first redraws fill it.
    kp::CellPictureCache cache;
    int h = 100 * zoom;
    for (auto _ : state) {
        kp::CanvasScene scene{s.doc, 0, h, 100 * zoom, s.layers, s.strip};
        scene.zoom = zoom;
        scene.pixelBuffer = picture;
        scene.cellCache = &cache;
        kp::renderCanvas(canvas, scene);
        if (scrollStep)
            h = h == 100 ? 101 : 100;
        benchmark::DoNotOptimize(canvas.constBits());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * canvas.sizeInBytes());
}

void BM_ZoomedRedraw(benchmark::State& state) {
    redraw(state, int(state.range(0)), false, nullptr);
}
BENCHMARK(BM_ZoomedRedraw)
    ->Name("canvas_zoom/BM_ZoomedRedraw")
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(16)
    ->Unit(benchmark::kMicrosecond);

// One step of the scroll bar at 1x: every redraw shows the terrain one cell along.
void BM_ScrollStep(benchmark::State& state) {
    redraw(state, 1, true, nullptr);
}
BENCHMARK(BM_ScrollStep)->Name("canvas_zoom/BM_ScrollStep")->Unit(benchmark::kMicrosecond);

// The pixel-edit picture of the whole 255 x 255 terrain, shown at 8x.
void BM_PixelEditAt8x(benchmark::State& state) {
    static const QImage picture = [] {
        QImage p(255 * 32, 255 * 32, QImage::Format_RGB32);
        for (int y = 0; y < p.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(p.scanLine(y));
            for (int x = 0; x < p.width(); ++x)
                line[x] = qRgb(x * 7, y * 3, x ^ y);
        }
        return p;
    }();
    redraw(state, 8, false, &picture);
}
BENCHMARK(BM_PixelEditAt8x)->Name("canvas_zoom/BM_PixelEditAt8x")->Unit(benchmark::kMicrosecond);

// The first redraw after reading a 30,000-tile file from memory: nothing of it is in the caches yet.
void BM_FirstRedrawAfterOpening(benchmark::State& state) {
    static const std::vector<std::uint8_t> bytes = [] {
        std::vector<std::uint8_t> out;
        kp::encodeKp(kpbench::largeDocument(), out);
        return out;
    }();
    const QImage strip = kpbench::attributeStrip(true);
    QImage canvas(kpbench::kFrameWidth, kpbench::kFrameHeight, QImage::Format_RGB32);
    // The editor's cache has shown another document before: its memory is already the program's.
    kp::CellPictureCache cache;
    kp::CanvasScene before{kpbench::fullScene().doc, 0, 0, 0, {true, true, true, true}, strip};
    before.cellCache = &cache;
    kp::renderCanvas(canvas, before);
    for (auto _ : state) {
        state.PauseTiming();
        kp::KpDocument doc;
        if (!kp::readKp(bytes, doc).ok() || doc.terrains.empty())
            state.SkipWithError("the large document did not read back");
        state.ResumeTiming();
        // The editor's cache still holds the pictures of the document before: the new one empties it.
        kp::CanvasScene scene{doc, 0, 0, 0, {true, true, true, true}, strip};
        scene.cellCache = state.range(0) ? &cache : nullptr;
        kp::renderCanvas(canvas, scene);
        benchmark::DoNotOptimize(canvas.constBits());
        benchmark::ClobberMemory();
    }
}
// Argument 1: with the editor's cell cache (filled by the redraw), 0: without one.
BENCHMARK(BM_FirstRedrawAfterOpening)
    ->Name("canvas_zoom/BM_FirstRedrawAfterOpening")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(20);

void BM_FrameCopy(benchmark::State& state) {
    kpbench::copyFrames(state);
}
BENCHMARK(BM_FrameCopy)->Name("canvas_zoom/BM_FrameCopy")->Unit(benchmark::kMicrosecond);

const kpbench::GoalsOf goals("canvas_zoom/", [](const kpbench::RatioReporter& r) {
    bool met = true;
    for (const char* zoomed : {"canvas_zoom/BM_ZoomedRedraw/1", "canvas_zoom/BM_ZoomedRedraw/2",
                               "canvas_zoom/BM_ZoomedRedraw/4", "canvas_zoom/BM_ZoomedRedraw/16"})
        met = r.ratio(zoomed, "canvas_zoom/BM_FrameCopy", 3) && met;
    met = r.ratio("canvas_zoom/BM_ScrollStep", "canvas_zoom/BM_FrameCopy", 3) && met;
    met = r.ratio("canvas_zoom/BM_PixelEditAt8x", "canvas_zoom/BM_FrameCopy", 3) && met;
    // Reported only: a 40 x 40 terrain of the file, composed while none of its tiles is in the cache.
    const auto copy = r.times.find("canvas_zoom/BM_FrameCopy");
    for (const char* name : {"canvas_zoom/BM_FirstRedrawAfterOpening/1/iterations:20",
                             "canvas_zoom/BM_FirstRedrawAfterOpening/0/iterations:20"}) {
        const auto first = r.times.find(name);
        if (first != r.times.end() && copy != r.times.end() && copy->second.cpu > 0)
            std::printf("%-22s / %-20s = %5.2f (cpu time; reported, no goal)\n", name,
                        "canvas_zoom/BM_FrameCopy", first->second.cpu / copy->second.cpu);
    }
    return met;
});

} // namespace
} // namespace kpbench::canvas_zoom
