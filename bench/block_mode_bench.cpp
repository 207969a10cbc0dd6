// Block mode's costs beside their baselines, measured in the same run, with the ratios printed last:
// - a canvas redraw with every cell of a 255 x 255 terrain selected, at 1920 x 1080, against a plain
//   copy of one such frame (goal: within 4x), the canvas keeping its cell pictures between redraws as the
//   editor does;
// - the BMP export of a whole 255 x 255 layer (building the bytes and the safe save) against writing
//   the same number of bytes to a file with one write (goal: within 3x).

#include "canvas/block_selection.h"
#include "canvas/mouse_dispatch.h"
#include "canvas_scene.h"
#include "import_export/bmp_export.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>

// A namespace of its own, so the groups' names stay apart in kp_bench's unity file.
namespace kpbench::block_mode {
namespace {

constexpr int kWidth = kpbench::kFrameWidth;
constexpr int kHeight = kpbench::kFrameHeight;

struct Scene {
    kp::KpDocument doc = kpbench::canvasDocument(true);
    QImage strip = kpbench::attributeStrip(false);
    // The start-up toggles (ground and top), and everything on (attribute icons and the grid too).
    kp::LayerToggles startUpLayers{true, true, false, false};
    kp::LayerToggles allLayers{true, true, true, true};
    kp::BlockSelection selection;

    Scene() {
        // Every cell selected, by a rectangle over the whole terrain.
        selection.recreate(&doc.terrains[0]);
        selection.press(kp::kLeftButton, 0, 0);
        selection.drag(kp::kLeftButton, 254, 254);
        selection.release(kp::kLeftButton, 254, 254);
    }
};

const Scene& scene() {
    static const Scene s;
    return s;
}

const kp::LayerToggles& layers(const Scene& s, const benchmark::State& state) {
    return state.range(0) ? s.allLayers : s.startUpLayers;
}

void BM_BlockModeRedraw(benchmark::State& state) {
    const Scene& s = scene();
    QImage canvas(kWidth, kHeight, QImage::Format_RGB32);
    kp::CellPictureCache cache; // kept between redraws, as the editor does
    kp::CanvasScene scene{s.doc, 0, 100, 100, layers(s, state), s.strip};
    scene.blockSelection = &s.selection;
    scene.cellCache = &cache;
    for (auto _ : state) {
        kp::renderCanvas(canvas, scene);
        benchmark::DoNotOptimize(canvas.constBits());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BlockModeRedraw)
    ->Name("block_mode/BM_BlockModeRedraw")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

// The same redraw outside block mode, to show what the marks add.
void BM_PlainRedraw(benchmark::State& state) {
    const Scene& s = scene();
    QImage canvas(kWidth, kHeight, QImage::Format_RGB32);
    kp::CellPictureCache cache;
    kp::CanvasScene scene{s.doc, 0, 100, 100, layers(s, state), s.strip};
    scene.cellCache = &cache;
    for (auto _ : state) {
        kp::renderCanvas(canvas, scene);
        benchmark::DoNotOptimize(canvas.constBits());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainRedraw)->Name("block_mode/BM_PlainRedraw")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_FrameCopy(benchmark::State& state) {
    kpbench::copyFrames(state);
}
BENCHMARK(BM_FrameCopy)->Name("block_mode/BM_FrameCopy")->Unit(benchmark::kMicrosecond);

std::filesystem::path scratch(const char* name) {
    return std::filesystem::temp_directory_path() / (std::string("kp_block_bench_") + name);
}

void BM_BmpExport(benchmark::State& state) {
    const Scene& s = scene();
    const kp::Terrain& t = s.doc.terrains[0];
    const auto flags = s.selection.mask()->flags();
    const auto path = scratch("export.bmp");
    for (auto _ : state) {
        if (!kp::writeLayerBmp(path, s.doc, t, flags, kp::BmpLayer::Ground, true).ok())
            state.SkipWithError("write failed");
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_BmpExport)->Name("block_mode/BM_BmpExport")->Unit(benchmark::kMillisecond);

void BM_OneWrite(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes(1078 + std::size_t(255 * 32) * (255 * 32), 7);
    const auto path = scratch("plain.bmp");
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size()) || ::fsync(fd) != 0)
            state.SkipWithError("write failed");
        ::close(fd);
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_OneWrite)->Name("block_mode/BM_OneWrite")->Unit(benchmark::kMillisecond);

const kpbench::GoalsOf goals("block_mode/", [](const kpbench::RatioReporter& r) {
    bool met = r.ratio("block_mode/BM_BlockModeRedraw/0", "block_mode/BM_FrameCopy", 4);
    r.ratio("block_mode/BM_PlainRedraw/0", "block_mode/BM_FrameCopy", 5);
    met &= r.ratio("block_mode/BM_BlockModeRedraw/1", "block_mode/BM_FrameCopy", 4);
    r.ratio("block_mode/BM_PlainRedraw/1", "block_mode/BM_FrameCopy", 5);
    met &= r.ratio("block_mode/BM_BmpExport", "block_mode/BM_OneWrite", 3, true);
    return met;
});

} // namespace
} // namespace kpbench::block_mode
