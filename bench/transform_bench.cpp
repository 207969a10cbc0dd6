// Turning a whole 255 x 255 terrain whose tiles are all distinct beside reading and writing its file as
// kptool convert does: every tile's picture is turned, looked up among the others and appended, and the
// old tiles dropped, which should cost no more than a few passes over the file.

#include "document/kp_reader.h"
#include "document/kp_writer.h"
#include "document/terrain_transform.h"
#include "large_document.h"
#include "ratio_reporter.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <unistd.h>

namespace fs = std::filesystem;

// A namespace of its own, so the groups' names stay apart in kp_bench's unity file.
namespace kpbench::transform {
namespace {

fs::path sceneFile() {
    return fs::temp_directory_path() / ("kp_transform_bench_" + std::to_string(::getpid()) + ".kp");
}

fs::path outputFile() {
    return fs::temp_directory_path() / ("kp_transform_bench_out_" + std::to_string(::getpid()) + ".kp");
}

struct Scene {
    std::vector<std::uint8_t> bytes;
};

// As many distinct tiles of noise as a file holds, named by a 255 x 255 terrain's ground and top
// layers; as bytes and as a file, made once per run.
const Scene& scene() {
    static const Scene s = [] {
        kp::KpDocument doc;
        doc.bitmapInfo.header = kp::BitmapInfo::editorHeader();
        std::mt19937 rng(7);
        doc.tiles.resize(kp::kMaxTileCount);
        for (std::size_t i = 0; i < doc.tiles.size(); ++i)
            for (auto& b : doc.tiles.edit(i))
                b = std::uint8_t(rng());
        kp::Terrain t = kp::Terrain::blank(kp::kMaxTerrainSide, kp::kMaxTerrainSide);
        for (std::size_t c = 0; c < t.cellCount(); ++c) {
            t.ground[c] = kp::TileRef(c % kp::kMaxTileCount);
            t.top[c] = kp::TileRef((c + kp::kMaxTileCount / 2) % kp::kMaxTileCount);
        }
        doc.terrains.push_back(std::move(t));
        Scene s;
        if (!kp::encodeKp(doc, s.bytes).ok() || !kp::writeKpFile(sceneFile(), doc).ok())
            std::abort();
        static const kpbench::RemovedAtExit file{sceneFile()};
        return s;
    }();
    return s;
}

// What kptool convert does with the file.
void BM_Convert(benchmark::State& state) {
    scene();
    const fs::path out = outputFile();
    for (auto _ : state) {
        kp::KpDocument doc;
        if (!kp::readKpFile(sceneFile(), doc).ok() || !kp::writeKpFile(out, doc, kp::Flush::BySystem).ok())
            state.SkipWithError("convert failed");
    }
    fs::remove(out);
}

// The turn alone, on the document as read (nothing else shares its tiles, as in kptool).
void BM_RotateTerrain(benchmark::State& state) {
    const Scene& s = scene();
    kp::KpDocument doc;
    for (auto _ : state) {
        state.PauseTiming();
        if (!kp::readKp(s.bytes, doc).ok())
            state.SkipWithError("read failed");
        state.ResumeTiming();
        const kp::TransformResult result = kp::transformTerrain(doc, 0, kp::CellTransform::RotateClockwise);
        if (result.status != kp::TransformStatus::Done || result.tilesNeeded != kp::kMaxTileCount)
            state.SkipWithError("the turn did not give a tile for each old one");
        benchmark::DoNotOptimize(doc.tiles.size());
    }
}

// kptool transform: read, turn and write.
void BM_KptoolTransform(benchmark::State& state) {
    scene();
    const fs::path out = outputFile();
    for (auto _ : state) {
        kp::KpDocument doc;
        if (!kp::readKpFile(sceneFile(), doc).ok() ||
            kp::transformTerrain(doc, 0, kp::CellTransform::RotateClockwise).status !=
                kp::TransformStatus::Done ||
            !kp::writeKpFile(out, doc, kp::Flush::BySystem).ok())
            state.SkipWithError("transform failed");
    }
    fs::remove(out);
}

BENCHMARK(BM_Convert)->Name("transform/BM_Convert")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RotateTerrain)->Name("transform/BM_RotateTerrain")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KptoolTransform)->Name("transform/BM_KptoolTransform")->Unit(benchmark::kMillisecond);

const kpbench::GoalsOf goals("transform/", [](const kpbench::RatioReporter& r) {
    // The turn within 5x of a convert; kptool transform is a convert and a turn, so within 6x.
    const bool turn = r.ratio("transform/BM_RotateTerrain", "transform/BM_Convert", 5);
    const bool whole = r.ratio("transform/BM_KptoolTransform", "transform/BM_Convert", 6);
    return turn && whole;
});

} // namespace
} // namespace kpbench::transform
