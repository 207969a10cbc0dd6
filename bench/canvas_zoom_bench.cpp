// Canvas redraws at the zoom levels, a scroll step and the pixel-edit picture at 8x, each against
// copying one 1920 x 1080 frame in the same run (goal: at most three times the copy).

#include "canvas_scene.h"

#include <benchmark/benchmark.h>

namespace {

struct Scene {
    kp::KpDocument doc = kpbench::canvasDocument(true);
    QImage strip = kpbench::attributeStrip(true);
    kp::LayerToggles layers{true, true, true, true};
};

const Scene& scene() {
    static const Scene s;
    return s;
}

void redraw(benchmark::State& state, int zoom, bool scrollStep, const QImage* picture) {
    const Scene& s = scene();
    QImage canvas(kpbench::kFrameWidth, kpbench::kFrameHeight, QImage::Format_RGB32);
    int h = 100 * zoom;
    for (auto _ : state) {
        kp::CanvasScene scene{s.doc, 0, h, 100 * zoom, s.layers, s.strip};
        scene.zoom = zoom;
        scene.pixelBuffer = picture;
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
BENCHMARK(BM_ZoomedRedraw)->Arg(1)->Arg(2)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

// One step of the scroll bar at 1x: every redraw shows the terrain one cell along.
void BM_ScrollStep(benchmark::State& state) {
    redraw(state, 1, true, nullptr);
}
BENCHMARK(BM_ScrollStep)->Unit(benchmark::kMicrosecond);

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
BENCHMARK(BM_PixelEditAt8x)->Unit(benchmark::kMicrosecond);

void BM_FrameCopy(benchmark::State& state) {
    kpbench::copyFrames(state);
}
BENCHMARK(BM_FrameCopy)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return kpbench::runWithRatios(argc, argv, [](const kpbench::RatioReporter& r) {
        bool met = true;
        for (const char* zoomed :
             {"BM_ZoomedRedraw/1", "BM_ZoomedRedraw/2", "BM_ZoomedRedraw/4", "BM_ZoomedRedraw/16"})
            met = r.ratio(zoomed, "BM_FrameCopy", 3) && met;
        met = r.ratio("BM_ScrollStep", "BM_FrameCopy", 3) && met;
        met = r.ratio("BM_PixelEditAt8x", "BM_FrameCopy", 3) && met;
        return met;
    });
}
