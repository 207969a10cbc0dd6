// Ctrl+C of every cell of a 255 x 255 terrain whose cells name 2000 tiles on both layers: taking the
// cells and their tiles out of the document and laying them out as the clipboard's MIME data, beside
// copying as many bytes as that layout holds into new memory in the same run. Goal: within 5x.

#include "canvas_scene.h"
#include "clipboard/cell_paste.h"
#include "clipboard/clipboard_mime.h"
#include "document/selection_mask.h"

#include <benchmark/benchmark.h>

#include <QMimeData>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

// A namespace of its own, so the groups' names stay apart in kp_bench's unity file.
namespace kpbench::copy_cells {
namespace {

struct Copied {
    kp::KpDocument doc = kpbench::canvasDocument(true);
    kp::SelectionMask all{255, 255};
    std::size_t clipBytes = 0;

    Copied() {
        for (int row = 0; row < 255; ++row)
            for (int column = 0; column < 255; ++column)
                all.set(column, row, true);
        clipBytes = kp::cellClipSize(*kp::copyCells(doc, doc.terrains.front(), all));
    }
};

const Copied& copied() {
    static const Copied c;
    return c;
}

void BM_CopyBytes(benchmark::State& state) {
    const std::vector<char> from(copied().clipBytes, 1);
    for (auto _ : state) {
        char* to = static_cast<char*>(std::malloc(from.size()));
        std::memcpy(to, from.data(), from.size());
        benchmark::DoNotOptimize(to);
        std::free(to);
    }
}
BENCHMARK(BM_CopyBytes)->Name("copy_cells/BM_CopyBytes")->Unit(benchmark::kMicrosecond);

void BM_CtrlC(benchmark::State& state) {
    const Copied& c = copied();
    for (auto _ : state) {
        const std::unique_ptr<QMimeData> data(kp::copiedCellsMimeData(c.doc, c.doc.terrains.front(), c.all));
        benchmark::DoNotOptimize(data.get());
    }
}
BENCHMARK(BM_CtrlC)->Name("copy_cells/BM_CtrlC")->Unit(benchmark::kMicrosecond);

const kpbench::GoalsOf goals("copy_cells/", [](const kpbench::RatioReporter& r) {
    return r.ratio("copy_cells/BM_CtrlC", "copy_cells/BM_CopyBytes", 5);
});

} // namespace
} // namespace kpbench::copy_cells
