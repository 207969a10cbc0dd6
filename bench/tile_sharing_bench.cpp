// Sharing equal tiles in a large tileset beside reading that tileset: sharing is a pass over the tiles
// and the cells, as reading is, so it should cost about as much.

#include "document/kp_reader.h"
#include "document/kp_writer.h"
#include "document/tile_sharing.h"
#include "large_document.h"
#include "ratio_reporter.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

// A namespace of its own, so the groups' names stay apart in kp_bench's unity file.
namespace kpbench::tile_sharing {
namespace {

// Every eighth tile repeats an earlier one.
constexpr int kRepeatStep = 8;

fs::path sceneFile() {
    return fs::temp_directory_path() / ("kp_share_bench_" + std::to_string(::getpid()) + ".kp");
}

struct Scene {
    std::vector<std::uint8_t> bytes;
    kp::KpDocument doc;
    std::int32_t repeats = 0;
};

// The large tileset with its repeats, as bytes, as a file and as read; made once per run.
const Scene& scene() {
    static const Scene s = [] {
        Scene s;
        kp::KpDocument doc = kpbench::largeDocument();
        for (std::size_t i = kRepeatStep - 1; i < doc.tiles.size(); i += kRepeatStep) {
            const kp::Tile repeated = doc.tiles[i / kRepeatStep];
            doc.tiles.edit(i) = repeated;
            ++s.repeats;
        }
        if (!kp::encodeKp(doc, s.bytes).ok() || !kp::writeKpFile(sceneFile(), doc).ok() ||
            !kp::readKp(s.bytes, s.doc).ok())
            std::abort();
        static const kpbench::RemovedAtExit file{sceneFile()};
        return s;
    }();
    return s;
}

void BM_ReadFromMemory(benchmark::State& state) {
    const Scene& s = scene();
    for (auto _ : state) {
        kp::KpDocument doc;
        if (!kp::readKp(s.bytes, doc).ok())
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(doc.tiles.size());
    }
}

void BM_ReadFile(benchmark::State& state) {
    scene(); // writes the file
    for (auto _ : state) {
        kp::KpDocument doc;
        if (!kp::readKpFile(sceneFile(), doc).ok())
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(doc.tiles.size());
    }
}

void BM_ShareEqualTiles(benchmark::State& state) {
    const Scene& s = scene();
    kp::KpDocument doc;
    std::int32_t removed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        doc = s.doc;
        state.ResumeTiming();
        removed = kp::shareEqualTiles(doc);
        benchmark::DoNotOptimize(doc.tiles.size());
    }
    state.counters["removed"] = removed;
    if (removed != s.repeats)
        state.SkipWithError("not every repeated tile was shared");
}

BENCHMARK(BM_ReadFromMemory)->Name("tile_sharing/BM_ReadFromMemory")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFile)->Name("tile_sharing/BM_ReadFile")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShareEqualTiles)->Name("tile_sharing/BM_ShareEqualTiles")->Unit(benchmark::kMillisecond);

const kpbench::GoalsOf goals("tile_sharing/", [](const kpbench::RatioReporter& r) {
    r.ratio("tile_sharing/BM_ShareEqualTiles", "tile_sharing/BM_ReadFile", 3);
    return r.ratio("tile_sharing/BM_ShareEqualTiles", "tile_sharing/BM_ReadFromMemory", 3);
});

} // namespace
} // namespace kpbench::tile_sharing
