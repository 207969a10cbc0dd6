// Entering pixel editing and Apply on a 255 x 255 terrain as the editor runs them (the mode's rules
// over a session with its undo history), each from a released picture as a user meets them, beside a
// memcpy of the picture's bytes in the same run. Goal: each within 5x a memcpy of the picture's bytes
// into memory the process has not used yet, which is what any new picture of that size costs: on a
// virtual machine first touching memory costs far more than copying into memory already in use. The
// copy into memory in use is printed too, for comparison.

#include "canvas_scene.h"
#include "editor/editor_session.h"
#include "pixel_edit/pixel_edit_mode.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

// A namespace of its own, so the groups' names stay apart in kp_bench's unity file.
namespace kpbench::pixel_edit_session {
namespace {

constexpr std::size_t kPictureBytes = std::size_t(255 * 32) * std::size_t(255 * 32) * 4;

// Agrees to everything the mode asks (Cancel's question).
class AgreeingPrompts final : public kp::Prompts {
public:
    kp::PromptAnswer ask(const kp::PromptMessage&) override { return kp::PromptAnswer::Ok; }
    QStringList openFiles(const kp::FileDialogRequest&) override { return {}; }
    QString saveFile(const kp::FileDialogRequest&) override { return {}; }
    void beep() override {}
    void choosePalette(kp::Palette&) override {}
    std::optional<kp::TerrainSize> askTerrainSize(const kp::TerrainSize&) override { return std::nullopt; }
};

struct Editor {
    kp::EditorSession session;
    AgreeingPrompts prompts;
    kp::CanvasToolHost canvas{[] { return kp::CanvasMapping{}; }, [] { return nullptr; }, [] {}};
    kp::PixelEditHost window{[](bool) {}, [] {}, [](int) {}, [](int) {}, {}, {}, [] {}, [](const QRect&) {},
                             [](bool) {}, [] { return true; }, [] {}};
    kp::PixelEditMode mode;

    Editor()
        : mode({session.work().doc, session.work().selection, session.work().pixelEditing,
                session.work().pixelEdit, session},
               session, prompts, canvas, window) {
        session.work().doc = kpbench::canvasDocument(true);
    }
    bool editing() const { return session.state().pixelEditing; }
};

void BM_CopyIntoNewMemory(benchmark::State& state) {
    std::vector<char> from(kPictureBytes, 1);
    for (auto _ : state) {
        char* to = static_cast<char*>(std::malloc(kPictureBytes));
        std::memcpy(to, from.data(), kPictureBytes);
        benchmark::DoNotOptimize(to);
        std::free(to);
    }
}
BENCHMARK(BM_CopyIntoNewMemory)->Name("pixel_edit_session/BM_CopyIntoNewMemory")->Unit(benchmark::kMillisecond);

void BM_CopyIntoUsedMemory(benchmark::State& state) {
    std::vector<char> from(kPictureBytes, 1), to(kPictureBytes, 2);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), kPictureBytes);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyIntoUsedMemory)->Name("pixel_edit_session/BM_CopyIntoUsedMemory")->Unit(benchmark::kMillisecond);

void BM_Enter(benchmark::State& state) {
    Editor editor;
    for (auto _ : state) {
        editor.mode.editClicked(true, kp::EditedLayer::Ground);
        state.PauseTiming();
        if (!editor.editing())
            state.SkipWithError("the mode did not start");
        editor.mode.cancel();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Enter)->Name("pixel_edit_session/BM_Enter")->Unit(benchmark::kMillisecond);

// Apply of a drawing that changes one pixel in every tenth row of cells, so a few thousand cells get
// tiles of their own and the history keeps the step.
void BM_Apply(benchmark::State& state) {
    Editor editor;
    for (auto _ : state) {
        state.PauseTiming();
        editor.session.work().doc = kpbench::canvasDocument(true);
        editor.mode.editClicked(true, kp::EditedLayer::Ground);
        QImage& picture = editor.session.work().pixelEdit.buffer.image();
        for (int row = 0; row < 255; row += 10)
            for (int column = 0; column < 255; ++column)
                picture.setPixel(column * 32 + 3, row * 32 + 3, qRgb(1, 2, 3));
        state.ResumeTiming();
        editor.mode.apply();
        if (editor.editing())
            state.SkipWithError("Apply was refused");
    }
}
BENCHMARK(BM_Apply)->Name("pixel_edit_session/BM_Apply")->Unit(benchmark::kMillisecond);

const kpbench::GoalsOf goals("pixel_edit_session/", [](const kpbench::RatioReporter& r) {
    bool met = r.ratio("pixel_edit_session/BM_Enter", "pixel_edit_session/BM_CopyIntoNewMemory", 5);
    met &= r.ratio("pixel_edit_session/BM_Apply", "pixel_edit_session/BM_CopyIntoNewMemory", 5);
    r.ratio("pixel_edit_session/BM_Enter", "pixel_edit_session/BM_CopyIntoUsedMemory", 5);
    r.ratio("pixel_edit_session/BM_Apply", "pixel_edit_session/BM_CopyIntoUsedMemory", 5);
    return met;
});

} // namespace
} // namespace kpbench::pixel_edit_session
