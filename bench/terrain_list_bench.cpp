// One terrain list redraw of six visible 255 x 255 terrains, both layers full, at the default pitch.
// The bytes allocated per redraw are counted beside the time: they must not grow with the terrains.

#include "terrain_list/terrain_list_painter.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <random>

// Every heap allocation of the process, Qt's included, goes through these and is counted.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);

namespace {
std::atomic<std::size_t> allocatedBytes{0};
} // namespace

void* malloc(std::size_t size) noexcept {
    allocatedBytes.fetch_add(size, std::memory_order_relaxed);
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) noexcept {
    allocatedBytes.fetch_add(count * size, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}

void* realloc(void* p, std::size_t size) noexcept {
    allocatedBytes.fetch_add(size, std::memory_order_relaxed);
    return __libc_realloc(p, size);
}
}

namespace {

constexpr int kItemPitch = 152;
constexpr int kVisibleTerrains = 6;

// Random tiles, a tenth of their pixels the see-through colour (palette entry 0), and terrains whose
// every cell has a ground and a top tile.
kp::KpDocument listDocument(int side) {
    kp::KpDocument doc;
    doc.bitmapInfo.header = kp::BitmapInfo::editorHeader();
    std::mt19937 rng(7);
    for (int i = 1; i < 256; ++i)
        doc.palette()[std::size_t(i)] = {std::uint8_t(rng()), std::uint8_t(rng()), std::uint8_t(i), 0};
    doc.palette()[0] = {0, 0, 88, 0};
    doc.tiles.resize(2000);
    for (std::size_t i = 0; i < doc.tiles.size(); ++i)
        for (auto& b : doc.tiles.edit(i))
            b = rng() % 10 == 0 ? 0 : std::uint8_t(rng());
    std::uniform_int_distribution<int> ref(0, int(doc.tiles.size()) - 1);
    for (int t = 0; t < kVisibleTerrains; ++t) {
        kp::Terrain terrain = kp::Terrain::blank(side, side);
        for (std::size_t c = 0; c < terrain.cellCount(); ++c) {
            terrain.ground[c] = kp::TileRef(ref(rng));
            terrain.top[c] = kp::TileRef(ref(rng));
        }
        doc.terrains.push_back(std::move(terrain));
    }
    return doc;
}

void terrainListRedraw(benchmark::State& state) {
    const kp::KpDocument doc = listDocument(int(state.range(0)));
    const kp::TerrainSelection selection{2, 1};
    kp::ListGeometry geometry;
    QFont font;
    font.setPixelSize(12);
    const kp::TerrainListLook look{QColor(Qt::white), QColor(Qt::black), font};
    QImage image(kItemPitch, kVisibleTerrains * kItemPitch, QImage::Format_RGB32);
    paintTerrainList(image, doc, selection, geometry, 0, look); // warms the font caches

    const std::size_t before = allocatedBytes.load();
    for (auto _ : state) {
        paintTerrainList(image, doc, selection, geometry, 0, look);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["allocatedBytesPerRedraw"] =
        double(allocatedBytes.load() - before) /
        double(std::max<benchmark::IterationCount>(1, state.iterations()));
}

// 255 is the case that counts; 5 (a thumbnail 160 wide, just scaled) shows the allocations stay the same.
BENCHMARK(terrainListRedraw)->Arg(255)->Arg(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
