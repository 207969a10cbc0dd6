// Pixel editing on a 255 x 255 terrain (an 8160 x 8160 picture), each step beside the plain work it
// is measured against in the same run; the ratios are printed at the end. Goals: Enter within 3x a
// plain fill of the picture, Apply with nothing changed within 3x one pass comparing the picture with
// a copy of itself, a flood fill of the whole picture within 5x a plain fill, a pencil move's redraw
// of a 1920 x 1080 canvas within 4x a copy of one frame, and Ctrl+C of every pixel (their clipboard
// bytes) within 3x mapping each pixel to a fresh byte through a table. Strokes' undo history: undo
// plus redo of a brush stroke within 2x the stroke itself; a brush stroke and a flood fill of the
// whole picture, each recorded for undo, within 2x drawing them unrecorded and copying the pixels their
// step keeps into fresh memory (the least any undo record must do: on a virtual machine first touching
// new memory can cost more than the drawing); and the memory a step holds at most the stroke's
// rectangle (checked after the run, printed with the ratios).

#include "canvas_scene.h"
#include "pixel_edit/flood_fill.h"
#include "pixel_edit/fold_back.h"
#include "pixel_edit/pixel_selection.h"
#include "pixel_edit/stroke_history.h"
#include "tile_painter/tile_painter.h"

#include "document/large_buffer.h"

#include <benchmark/benchmark.h>
#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

// A namespace of its own, so the groups' names stay apart in kp_bench's unity file.
namespace kpbench::pixel_edit {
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
BENCHMARK(BM_PlainFill)->Name("pixel_edit/BM_PlainFill")->Unit(benchmark::kMillisecond);

void BM_Enter(benchmark::State& state) {
    kp::PixelEditBuffer& b = buffer();
    for (auto _ : state) {
        kp::drawLayerIntoBuffer(b, scene().doc, 0, kp::EditedLayer::Ground);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Enter)->Name("pixel_edit/BM_Enter")->Unit(benchmark::kMillisecond);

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
BENCHMARK(BM_CompareWithCopy)->Name("pixel_edit/BM_CompareWithCopy")->Unit(benchmark::kMillisecond);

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
BENCHMARK(BM_ApplyUnchanged)->Name("pixel_edit/BM_ApplyUnchanged")->Unit(benchmark::kMillisecond);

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
BENCHMARK(BM_FloodFillWhole)->Name("pixel_edit/BM_FloodFillWhole")->Unit(benchmark::kMillisecond);

// Copies bytes of the picture into memory never touched before, with the huge-page advice the
// recorder's memory gets, and gives it back.
void copyIntoFreshMemory(const QImage& picture, std::size_t bytes) {
    void* fresh = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (fresh == MAP_FAILED)
        return;
    kp::adviseHugePages(fresh, bytes);
    std::memcpy(fresh, picture.constBits(), bytes);
    benchmark::DoNotOptimize(fresh);
    benchmark::ClobberMemory();
    ::munmap(fresh, bytes);
}

void BM_FloodFillWholeFreshCopy(benchmark::State& state) {
    QImage& image = buffer().image();
    image.fill(kp::kEmptyColor);
    QRgb colour = 0xFF000001;
    for (auto _ : state) {
        const kp::FillOutcome outcome =
            kp::fillPix(image, {4000, 4000}, colour++, [](const QRect&) { return true; });
        benchmark::DoNotOptimize(outcome);
        copyIntoFreshMemory(image, image.sizeInBytes());
    }
}
BENCHMARK(BM_FloodFillWholeFreshCopy)
    ->Name("pixel_edit/BM_FloodFillWholeFreshCopy")
    ->Unit(benchmark::kMillisecond);

void BM_FloodFillWholeRecorded(benchmark::State& state) {
    kp::PixelEditBuffer& b = buffer();
    b.image().fill(kp::kEmptyColor);
    kp::StrokeHistory history;
    QRgb colour = 0xFF000001;
    for (auto _ : state) {
        history.beginStroke(b);
        const kp::FillOutcome outcome =
            b.floodFill({4000, 4000}, colour++, [](const QRect&) { return true; });
        benchmark::DoNotOptimize(outcome);
        history.endStroke();
        // The step is the whole picture; dropping it here keeps two of them from being held at once.
        history.clear();
    }
}
BENCHMARK(BM_FloodFillWholeRecorded)
    ->Name("pixel_edit/BM_FloodFillWholeRecorded")
    ->Unit(benchmark::kMillisecond);

// A brush stroke of pen width 20 zigzagging about 5000 pixels across the picture, as the canvas draws
// it: one segment per mouse move.
void brushStroke(kp::PixelEditBuffer& b, QRgb colour) {
    QPoint at(1000, 2000);
    for (int k = 0; k < 100; ++k) {
        const QPoint to = at + QPoint(40, k % 10 < 5 ? 30 : -30);
        b.drawLine(at, to, 20, colour);
        at = to;
    }
}

void BM_BrushStrokeUnrecorded(benchmark::State& state) {
    kp::drawLayerIntoBuffer(buffer(), scene().doc, 0, kp::EditedLayer::Ground);
    QRgb colour = 0xFF000001;
    for (auto _ : state) {
        brushStroke(buffer(), colour++);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BrushStrokeUnrecorded)
    ->Name("pixel_edit/BM_BrushStrokeUnrecorded")
    ->Unit(benchmark::kMicrosecond);

// What a recorded brush stroke's step holds, learnt from one stroke.
std::size_t brushStepBytes() {
    static const std::size_t bytes = [] {
        kp::drawLayerIntoBuffer(buffer(), scene().doc, 0, kp::EditedLayer::Ground);
        kp::StrokeHistory history;
        history.beginStroke(buffer());
        brushStroke(buffer(), 0xFF000001);
        history.endStroke();
        return history.memoryBytes();
    }();
    return bytes;
}

void BM_BrushStrokeFreshCopy(benchmark::State& state) {
    const std::size_t bytes = brushStepBytes();
    kp::drawLayerIntoBuffer(buffer(), scene().doc, 0, kp::EditedLayer::Ground);
    QRgb colour = 0xFF000001;
    for (auto _ : state) {
        brushStroke(buffer(), colour++);
        copyIntoFreshMemory(buffer().image(), bytes);
    }
}
BENCHMARK(BM_BrushStrokeFreshCopy)->Name("pixel_edit/BM_BrushStrokeFreshCopy")->Unit(benchmark::kMicrosecond);

// What the last recorded brush stroke's step held, and its rectangle, for the check after the run.
struct StrokeMemory {
    std::size_t held = 0;
    std::size_t patchOverhead = 0;
    std::size_t rectangle = 0;
};
StrokeMemory& strokeMemory() {
    static StrokeMemory m;
    return m;
}

void BM_BrushStroke(benchmark::State& state) {
    kp::drawLayerIntoBuffer(buffer(), scene().doc, 0, kp::EditedLayer::Ground);
    kp::StrokeHistory history;
    QRgb colour = 0xFF000001;
    for (auto _ : state) {
        history.beginStroke(buffer());
        brushStroke(buffer(), colour++);
        history.endStroke();
    }
    if (const kp::StrokeStep* step = history.lastStep()) {
        const QRect r = step->bounds();
        strokeMemory() = {step->bytes(), step->patchCount() * sizeof(kp::StrokePatch),
                          4 * std::size_t(r.width()) * std::size_t(r.height())};
        state.counters["step_KiB"] = double(step->bytes()) / 1024;
        state.counters["rect_KiB"] = double(strokeMemory().rectangle) / 1024;
    }
}
BENCHMARK(BM_BrushStroke)->Name("pixel_edit/BM_BrushStroke")->Unit(benchmark::kMicrosecond);

void BM_BrushStrokeUndoRedo(benchmark::State& state) {
    kp::drawLayerIntoBuffer(buffer(), scene().doc, 0, kp::EditedLayer::Ground);
    kp::StrokeHistory history;
    history.beginStroke(buffer());
    brushStroke(buffer(), 0xFF123456);
    history.endStroke();
    for (auto _ : state) {
        const bool done = history.undo(buffer()) && history.redo(buffer());
        benchmark::DoNotOptimize(done);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BrushStrokeUndoRedo)->Name("pixel_edit/BM_BrushStrokeUndoRedo")->Unit(benchmark::kMicrosecond);

// The memory held for the brush stroke, beside its rectangle and the whole picture.
bool strokeMemoryWithinItsRectangle() {
    const StrokeMemory& m = strokeMemory();
    if (m.rectangle == 0)
        return true;
    const double picture = 8160.0 * 8160.0 * 4;
    const bool met = m.held <= m.rectangle + m.patchOverhead;
    std::printf("brush stroke step: %.0f KiB held, its rectangle %.0f KiB (%.2f), the picture %.0f KiB "
                "(%.4f); goal: at most the rectangle %s\n",
                double(m.held) / 1024, double(m.rectangle) / 1024, double(m.held) / double(m.rectangle),
                picture / 1024, double(m.held) / picture, met ? "met" : "MISSED");
    return met;
}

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
BENCHMARK(BM_PencilMoveRedraw)->Name("pixel_edit/BM_PencilMoveRedraw")->Unit(benchmark::kMicrosecond);

// The least a copy of every pixel as indices must do: one byte a pixel through a table, here by the
// colour's low byte, into fresh bytes.
void BM_BytePerPixelThroughTable(benchmark::State& state) {
    const QImage& image = buffer().image();
    std::array<std::uint8_t, 256> table{};
    for (std::size_t k = 0; k < table.size(); ++k)
        table[k] = std::uint8_t(k * 7);
    for (auto _ : state) {
        QByteArray bytes(qsizetype(image.width()) * image.height(), Qt::Uninitialized);
        auto* out = reinterpret_cast<std::uint8_t*>(bytes.data());
        for (int y = 0; y < image.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                *out++ = table[row[x] & 0xFF];
        }
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_BytePerPixelThroughTable)
    ->Name("pixel_edit/BM_BytePerPixelThroughTable")
    ->Unit(benchmark::kMillisecond);

// Ctrl+C of every pixel: the clipboard's index bytes made straight from the picture, row by row.
void BM_CopyAllPixels(benchmark::State& state) {
    kp::drawLayerIntoBuffer(buffer(), scene().doc, 0, kp::EditedLayer::Ground);
    const kp::PixelEditBuffer& b = buffer();
    kp::PixelSelection selection;
    selection.select(QPoint(0, 0), QPoint(b.width() - 1, b.height() - 1), b);
    for (auto _ : state) {
        const QByteArray bytes = selection.clipBytes(b, scene().doc.palette());
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_CopyAllPixels)->Name("pixel_edit/BM_CopyAllPixels")->Unit(benchmark::kMillisecond);

void BM_FrameCopy(benchmark::State& state) {
    kpbench::copyFrames(state);
}
BENCHMARK(BM_FrameCopy)->Name("pixel_edit/BM_FrameCopy")->Unit(benchmark::kMicrosecond);

const kpbench::GoalsOf goals("pixel_edit/", [](const kpbench::RatioReporter& r) {
    bool met = r.ratio("pixel_edit/BM_Enter", "pixel_edit/BM_PlainFill", 3);
    met &= r.ratio("pixel_edit/BM_ApplyUnchanged", "pixel_edit/BM_CompareWithCopy", 3);
    met &= r.ratio("pixel_edit/BM_CopyAllPixels", "pixel_edit/BM_BytePerPixelThroughTable", 3);
    met &= r.ratio("pixel_edit/BM_FloodFillWhole", "pixel_edit/BM_PlainFill", 5);
    met &= r.ratio("pixel_edit/BM_PencilMoveRedraw", "pixel_edit/BM_FrameCopy", 4);
    met &= r.ratio("pixel_edit/BM_BrushStrokeUndoRedo", "pixel_edit/BM_BrushStroke", 2);
    met &= r.ratio("pixel_edit/BM_BrushStroke", "pixel_edit/BM_BrushStrokeFreshCopy", 2);
    met &= r.ratio("pixel_edit/BM_FloodFillWholeRecorded", "pixel_edit/BM_FloodFillWholeFreshCopy", 2);
    met &= strokeMemoryWithinItsRectangle();
    return met;
});

} // namespace
} // namespace kpbench::pixel_edit
