// Block mode's costs beside their baselines, measured in the same run, with the ratios printed last:
// - a canvas redraw with every cell of a 255 x 255 terrain selected, at 1920 x 1080, against a plain
//   copy of one such frame (goal: within 5x);
// - the BMP export of a whole 255 x 255 layer (building the bytes and the safe save) against writing
//   the same number of bytes to a file with one write (goal: within 3x).

#include "block_selection.h"
#include "bmp_export.h"
#include "canvas_renderer.h"
#include "mouse_dispatch.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <unistd.h>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

struct Scene {
    kp::KpDocument doc;
    QImage strip{kp::kAttributeIconCount * 32, 32, QImage::Format_RGB32};
    // The start-up toggles (ground and top), and everything on (attribute icons and the grid too).
    kp::LayerToggles startUpLayers{true, true, false, false};
    kp::LayerToggles allLayers{true, true, true, true};
    kp::BlockSelection selection;

    Scene() {
        std::mt19937 rng(7);
        doc.bitmapInfo.header = kp::BitmapInfo::editorHeader();
        for (auto& e : doc.palette())
            e = {std::uint8_t(rng()), std::uint8_t(rng()), std::uint8_t(rng()), 0};
        doc.palette()[0] = {0, 0, 88, 0};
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
    kp::CanvasScene scene{s.doc, 0, 100, 100, layers(s, state), s.strip};
    scene.blockSelection = &s.selection;
    for (auto _ : state) {
        kp::renderCanvas(canvas, scene);
        benchmark::DoNotOptimize(canvas.constBits());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BlockModeRedraw)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The same redraw outside block mode, to show what the marks add.
void BM_PlainRedraw(benchmark::State& state) {
    const Scene& s = scene();
    QImage canvas(kWidth, kHeight, QImage::Format_RGB32);
    const kp::CanvasScene scene{s.doc, 0, 100, 100, layers(s, state), s.strip};
    for (auto _ : state) {
        kp::renderCanvas(canvas, scene);
        benchmark::DoNotOptimize(canvas.constBits());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainRedraw)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_FrameCopy(benchmark::State& state) {
    QImage frame(kWidth, kHeight, QImage::Format_RGB32);
    frame.fill(0xFF123456);
    QImage copy(kWidth, kHeight, QImage::Format_RGB32);
    copy.fill(0);
    for (auto _ : state) {
        std::memcpy(copy.bits(), frame.constBits(), std::size_t(frame.sizeInBytes()));
        benchmark::DoNotOptimize(copy.bits());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FrameCopy)->Unit(benchmark::kMicrosecond);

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
BENCHMARK(BM_BmpExport)->Unit(benchmark::kMillisecond);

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
BENCHMARK(BM_OneWrite)->Unit(benchmark::kMillisecond);

// Prints as usual and keeps each benchmark's times for the ratios: the median when repetitions are
// asked for, else the one run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    struct Times {
        double real = 0;
        double cpu = 0;
    };
    std::map<std::string, Times> times;

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Iteration || median)
                times[run.run_name.str()] = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The redraws run on the processor alone, so processor time keeps other programs on a shared
    // machine out of the ratio; the export waits for the disk, so it is compared by wall time.
    const auto ratio = [&reporter](const char* what, const char* base, double goal, bool wall) {
        const auto a = reporter.times.find(what), b = reporter.times.find(base);
        if (a == reporter.times.end() || b == reporter.times.end())
            return;
        const double x = wall ? a->second.real : a->second.cpu, y = wall ? b->second.real : b->second.cpu;
        if (y > 0)
            std::printf("%-20s / %-12s = %5.2f (%s time; goal: at most %.0f)\n", what, base, x / y,
                        wall ? "wall" : "cpu", goal);
    };
    ratio("BM_BlockModeRedraw/0", "BM_FrameCopy", 5, false);
    ratio("BM_PlainRedraw/0", "BM_FrameCopy", 5, false);
    ratio("BM_BlockModeRedraw/1", "BM_FrameCopy", 5, false);
    ratio("BM_PlainRedraw/1", "BM_FrameCopy", 5, false);
    ratio("BM_BmpExport", "BM_OneWrite", 3, true);
    return 0;
}
