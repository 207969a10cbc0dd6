// The history's costs, with the results printed last:
// - undo and redo of an Apply that rebuilt 25,500 cells of a 255 x 255 terrain, each followed by the
//   canvas redraw at 1920 x 1080; goal: each within one 60 Hz frame (16.7 ms) more than the redraw
//   alone, which is measured in the same run;
// - the memory 100 steps of attribute painting on a 255 x 255 terrain hold, as a multiple of the
//   terrain's own three layers; goal: less than 100.

#include "canvas_scene.h"
#include "document/edit_history.h"
#include "pixel_edit/fold_back.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

// A namespace of its own, so the groups' names stay apart in kp_bench's unity file.
namespace kpbench::history {
namespace {

constexpr int kWidth = kpbench::kFrameWidth;
constexpr int kHeight = kpbench::kFrameHeight;
constexpr double kFrameMs = 1000.0 / 60.0;

// The document after an Apply of a drawing over the top 100 rows of cells, with that Apply as the
// history's one step.
struct AppliedDocument {
    kp::KpDocument doc = kpbench::canvasDocument(true);
    kp::EditHistory history;
    QImage strip = kpbench::attributeStrip(false);

    AppliedDocument() {
        kp::PixelEditBuffer buffer;
        kp::drawLayerIntoBuffer(buffer, doc, 0, kp::EditedLayer::Ground);
        QImage& picture = buffer.image();
        for (int row = 0; row < 100; ++row)
            for (int column = 0; column < 255; ++column)
                picture.setPixel(column * 32 + 5, row * 32 + 7, qRgb(row, column, 200));
        const kp::DocumentContent before = kp::DocumentContent::of(doc);
        if (!kp::foldBackBuffer(doc, 0, kp::EditedLayer::Ground, buffer).applied)
            std::abort();
        history.record(before, {0, 0}, doc, {0, 0});
    }
};

AppliedDocument& applied() {
    static AppliedDocument a;
    return a;
}

void BM_Redraw(benchmark::State& state) {
    AppliedDocument& a = applied();
    QImage canvas(kWidth, kHeight, QImage::Format_RGB32);
    const kp::LayerToggles layers{true, true, false, false};
    const kp::CanvasScene scene{a.doc, 0, 0, 0, layers, a.strip};
    for (auto _ : state) {
        kp::renderCanvas(canvas, scene);
        benchmark::DoNotOptimize(canvas.constBits());
    }
}
BENCHMARK(BM_Redraw)->Name("history/BM_Redraw")->Unit(benchmark::kMillisecond);

// One undo and one redo per iteration, each with its redraw: half of it is one step and its redraw.
void BM_UndoRedoWithRedraws(benchmark::State& state) {
    AppliedDocument& a = applied();
    QImage canvas(kWidth, kHeight, QImage::Format_RGB32);
    const kp::LayerToggles layers{true, true, false, false};
    const kp::CanvasScene scene{a.doc, 0, 0, 0, layers, a.strip};
    for (auto _ : state) {
        a.history.undo(a.doc);
        kp::renderCanvas(canvas, scene);
        a.history.redo(a.doc);
        kp::renderCanvas(canvas, scene);
        benchmark::DoNotOptimize(canvas.constBits());
    }
}
BENCHMARK(BM_UndoRedoWithRedraws)->Name("history/BM_UndoRedoWithRedraws")->Unit(benchmark::kMillisecond);

void BM_UndoRedoAlone(benchmark::State& state) {
    AppliedDocument& a = applied();
    for (auto _ : state) {
        a.history.undo(a.doc);
        a.history.redo(a.doc);
        benchmark::DoNotOptimize(a.doc.terrains.data());
    }
}
BENCHMARK(BM_UndoRedoAlone)->Name("history/BM_UndoRedoAlone")->Unit(benchmark::kMicrosecond);

std::size_t heapInUse() {
    return mallinfo2().uordblks;
}

// 100 strokes of attribute painting, each over a 10 x 10 block of cells, recorded as the editor does.
bool attributeStepsMemory() {
    kp::KpDocument doc = kpbench::canvasDocument(true);
    const std::size_t layers = doc.terrains[0].cellCount() * (2 * sizeof(kp::TileRef) + 1);
    const std::size_t start = heapInUse();
    {
        kp::EditHistory history;
        for (int step = 0; step < 100; ++step) {
            const kp::DocumentContent before = kp::DocumentContent::of(doc);
            kp::Terrain& t = doc.terrains[0];
            for (int r = 0; r < 10; ++r)
                for (int c = 0; c < 10; ++c)
                    t.attributes[t.cellIndex((step * 7 + c) % 255, (step * 3 + r) % 255)] =
                        std::uint8_t(step % 35);
            history.record(before, {0, 0}, doc, {0, 0});
        }
        const double held = double(heapInUse() - start) / double(layers);
        const bool met = held < 100;
        std::printf("100 attribute steps hold %.1f x the terrain's layers (%zu bytes counted by the history; "
                    "goal: less than 100) %s\n",
                    held, history.bytes(), met ? "met" : "MISSED");
        return met;
    }
}

const kpbench::GoalsOf goals("history/", [](const kpbench::RatioReporter& r) {
    bool met = true;
    const auto redraw = r.times.find("history/BM_Redraw"),
               step = r.times.find("history/BM_UndoRedoWithRedraws");
    if (redraw != r.times.end() && step != r.times.end()) {
        // Both in milliseconds; one iteration of the second is two steps, each with its redraw.
        const double extra = step->second.cpu / 2 - redraw->second.cpu;
        met = extra <= kFrameMs;
        std::printf("undo or redo of an Apply adds %.3f ms to its redraw of %.2f ms (goal: at most one 60 Hz "
                    "frame, %.1f ms) %s\n",
                    extra, redraw->second.cpu, kFrameMs, met ? "met" : "MISSED");
    }
    return attributeStepsMemory() && met;
});

} // namespace
} // namespace kpbench::history
