// The tile bank's uses and the Tiles window's grid on a large tileset (30,000 tiles, 400 terrains of
// 40 x 40), with the results printed last:
// - counting every tile's uses and repeats afresh beside reading the same file from memory; goal: at
//   most 3x the read;
// - composing the grid of 30,000 tiles at 1920 x 1080 (only the visible slots are drawn); goal: within
//   one 60 Hz frame (16.7 ms);
// - bringing the counts up to date after one cell changed; goal: within 1 ms.

#include "document/kp_reader.h"
#include "document/kp_writer.h"
#include "large_document.h"
#include "ratio_reporter.h"
#include "tile_bank/tile_grid.h"
#include "tile_bank/tile_uses.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

// A namespace of its own, so the groups' names stay apart in kp_bench's unity file.
namespace kpbench::tile_bank {
namespace {

constexpr double kFrameMs = 1000.0 / 60.0;

struct Scene {
    std::vector<std::uint8_t> bytes;
    kp::KpDocument doc;
};

// Every eighth tile repeats an earlier one, so the repeats are found too.
const Scene& scene() {
    static const Scene s = [] {
        Scene s;
        kp::KpDocument doc = kpbench::largeDocument();
        for (std::size_t i = 7; i < doc.tiles.size(); i += 8) {
            const kp::Tile repeated = doc.tiles[i / 8];
            doc.tiles.edit(i) = repeated;
        }
        if (!kp::encodeKp(doc, s.bytes).ok() || !kp::readKp(s.bytes, s.doc).ok())
            std::abort();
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
BENCHMARK(BM_ReadFromMemory)->Name("tile_bank/BM_ReadFromMemory")->Unit(benchmark::kMillisecond);

void BM_CountTileUses(benchmark::State& state) {
    const Scene& s = scene();
    kp::TileUses uses;
    for (auto _ : state) {
        uses = kp::countTileUses(s.doc);
        benchmark::DoNotOptimize(uses.ground.data());
    }
    state.counters["repeats"] = uses.repeatCount;
    if (uses.repeatCount < 30000 / 8 || uses.tileCount() != 30000)
        state.SkipWithError("the repeats were not all found");
}
BENCHMARK(BM_CountTileUses)->Name("tile_bank/BM_CountTileUses")->Unit(benchmark::kMillisecond);

// The grid scrolled to its middle, with a chosen tile in view.
void BM_GridRedraw(benchmark::State& state) {
    const Scene& s = scene();
    const kp::TileUses uses = kp::countTileUses(s.doc);
    QImage image(1920, 1080, QImage::Format_RGB32);
    const int firstRow = kp::TileGridLayout::of(image.size(), uses.tileCount()).maxFirstRow / 2;
    const int chosen = firstRow * (1920 / kp::kTileSlot) + 5;
    for (auto _ : state) {
        kp::renderTileGrid(image, {s.doc, uses, chosen, firstRow});
        benchmark::DoNotOptimize(image.constBits());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_GridRedraw)->Name("tile_bank/BM_GridRedraw")->Unit(benchmark::kMillisecond);

// One cell changes between two values, as a paint stroke or an undo would change it, and the kept counts
// follow; the history's copy of the document keeps the old layer, as in the editor.
void BM_CountsAfterOneCellChange(benchmark::State& state) {
    kp::KpDocument doc = scene().doc;
    kp::TileUseCache cache;
    cache.update(doc);
    kp::KpDocument kept;
    int step = 0;
    for (auto _ : state) {
        state.PauseTiming();
        kept = doc;
        state.ResumeTiming();
        doc.terrains[200].ground[777] = kp::TileRef(step++ % 2 ? 5 : 6);
        benchmark::DoNotOptimize(cache.update(doc).ground.data());
    }
    if (cache.uses() != kp::countTileUses(doc))
        state.SkipWithError("the kept counts differ from a fresh count");
}
BENCHMARK(BM_CountsAfterOneCellChange)
    ->Name("tile_bank/BM_CountsAfterOneCellChange")
    ->Unit(benchmark::kMicrosecond);

bool within(const kpbench::RatioReporter& r, const char* name, double goalMs, double unitsPerMs) {
    const auto t = r.times.find(name);
    if (t == r.times.end())
        return true;
    const double ms = t->second.cpu / unitsPerMs;
    const bool met = ms <= goalMs;
    std::printf("%-28s %8.3f ms (cpu time; goal: at most %.1f ms) %s\n", name, ms, goalMs,
                met ? "met" : "MISSED");
    return met;
}

const kpbench::GoalsOf goals("tile_bank/", [](const kpbench::RatioReporter& r) {
    bool met = r.ratio("tile_bank/BM_CountTileUses", "tile_bank/BM_ReadFromMemory", 3);
    met &= within(r, "tile_bank/BM_GridRedraw", kFrameMs, 1);
    met &= within(r, "tile_bank/BM_CountsAfterOneCellChange", 1, 1000);
    return met;
});

} // namespace
} // namespace kpbench::tile_bank
