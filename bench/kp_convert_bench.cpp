// Converting a large KP file (read, compact, write) beside plainly reading and copying the same bytes.

#include "document/byte_source.h"
#include "document/kp_reader.h"
#include "document/kp_writer.h"
#include "large_document.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

// A namespace of its own, so the groups' names stay apart in kp_bench's unity file.
namespace kpbench::convert {
namespace {

// The large tileset, written once per run and removed at its end.
const fs::path& largeFile() {
    static const fs::path path = [] {
        kp::KpDocument doc = kpbench::largeDocument();
        const fs::path p = fs::temp_directory_path() / ("kp_bench_" + std::to_string(::getpid()) + ".kp");
        if (!kp::writeKpFile(p, doc).ok())
            std::abort();
        return p;
    }();
    static const kpbench::RemovedAtExit file{path};
    return path;
}

fs::path outputFile() {
    return fs::temp_directory_path() / ("kp_bench_out_" + std::to_string(::getpid()) + ".kp");
}

void setBytes(benchmark::State& state) {
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(fs::file_size(largeFile())));
}

// A plain read of the whole file into a fresh buffer.
std::vector<std::uint8_t> readAll(const fs::path& path) {
    std::unique_ptr<kp::FileSource> in;
    if (!kp::FileSource::open(path, in).ok())
        std::abort();
    std::vector<std::uint8_t> bytes(in->size());
    in->read(bytes.data(), bytes.size());
    return bytes;
}

void BM_ReadIntoMemory(benchmark::State& state) {
    for (auto _ : state) {
        auto bytes = readAll(largeFile());
        benchmark::DoNotOptimize(bytes.data());
    }
    setBytes(state);
}

// What cp does: read the bytes and write them to a new file.
void BM_PlainCopy(benchmark::State& state) {
    const fs::path out = outputFile();
    for (auto _ : state) {
        const auto bytes = readAll(largeFile());
        std::ofstream(out, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    fs::remove(out);
    setBytes(state);
}

void BM_Convert(benchmark::State& state) {
    const fs::path out = outputFile();
    for (auto _ : state) {
        kp::KpDocument doc;
        if (!kp::readKpFile(largeFile(), doc).ok() || !kp::writeKpFile(out, doc).ok())
            state.SkipWithError("convert failed");
    }
    fs::remove(out);
    setBytes(state);
}

void BM_ReadAndCompact(benchmark::State& state) {
    for (auto _ : state) {
        kp::KpDocument doc;
        kp::readKpFile(largeFile(), doc);
        benchmark::DoNotOptimize(doc.tiles.size());
    }
    setBytes(state);
}

BENCHMARK(BM_ReadIntoMemory)->Name("convert/BM_ReadIntoMemory")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainCopy)->Name("convert/BM_PlainCopy")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAndCompact)->Name("convert/BM_ReadAndCompact")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Convert)->Name("convert/BM_Convert")->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kpbench::convert
