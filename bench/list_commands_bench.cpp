// The list commands on a large tileset: 5,000 terrains of 40 x 40 cells, acting on a run of 1,000.
// Each iteration leaves the list as it found it, so every pass does the same work. A click should be
// answered within one frame (16.7 ms).

#include "terrain_list/list_commands.h"

#include <benchmark/benchmark.h>

// A namespace of its own, so the groups' names stay apart in kp_bench's unity file.
namespace kpbench::list_commands {
namespace {

constexpr int kTerrains = 5000;
constexpr int kRun = 1000;

kp::KpDocument bigList() {
    kp::KpDocument doc;
    doc.tiles.resize(16);
    for (int i = 0; i < kTerrains; ++i) {
        kp::Terrain t = kp::Terrain::blank(40, 40);
        t.ground.assign(t.cellCount(), kp::TileRef(i % 16));
        doc.terrains.push_back(std::move(t));
    }
    return doc;
}

const std::function<bool()> kYes = [] { return true; };

// Copies the run in the middle of the list, then deletes the copies.
void BM_CopyThenDeleteRun(benchmark::State& state) {
    kp::KpDocument doc = bigList();
    for (auto _ : state) {
        kp::TerrainSelection selection{kTerrains / 2, kRun - 1};
        kp::runListCommand(kp::ListCommand::Copy, doc, selection, {}, kYes);
        selection.current += kRun;
        kp::runListCommand(kp::ListCommand::Delete, doc, selection, {}, kYes);
        benchmark::DoNotOptimize(doc.terrains.data());
    }
    if (doc.terrainCount() != kTerrains)
        state.SkipWithError("the list did not return to its size");
}
BENCHMARK(BM_CopyThenDeleteRun)->Name("list_commands/BM_CopyThenDeleteRun")->Unit(benchmark::kMillisecond);

// Moves the last run to the front, then the front run back to the end.
void BM_TopThenBottomRun(benchmark::State& state) {
    kp::KpDocument doc = bigList();
    for (auto _ : state) {
        kp::TerrainSelection selection{kTerrains - kRun, kRun - 1};
        kp::runListCommand(kp::ListCommand::Top, doc, selection, {}, kYes);
        selection = {0, kRun - 1};
        kp::runListCommand(kp::ListCommand::Bottom, doc, selection, {}, kYes);
        benchmark::DoNotOptimize(doc.terrains.data());
    }
}
BENCHMARK(BM_TopThenBottomRun)->Name("list_commands/BM_TopThenBottomRun")->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kpbench::list_commands
