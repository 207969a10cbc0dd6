// The floating paste driven without a window: it follows the pointer through the canvas mapping, a left
// press places it as one step whose release is the paste's too, any other press drops it, and out of
// block mode the next event drops it and goes on to the other tools.

#include "clipboard/floating_paste_tool.h"

#include "support/cell_rows.h"
#include "support/kp_bytes.h"
#include "support/scripted_prompts.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// The steps begun and ended, as 'b' and 'e'.
class PasteToolSteps final : public kp::StepScope {
public:
    std::string log;
    void beginStep() override { log += 'b'; }
    void endStep() override { log += 'e'; }
};

struct PasteToolEvent {
    kp::MouseEventKind kind;
    int buttons;
    QPointF pos;
};

PasteToolEvent pasteToolMove(QPointF pos) {
    return {kp::MouseEventKind::Move, 0, pos};
}
PasteToolEvent pasteToolPress(int buttons, QPointF pos) {
    return {kp::MouseEventKind::Press, buttons, pos};
}
PasteToolEvent pasteToolRelease(int buttons, QPointF pos) {
    return {kp::MouseEventKind::Release, buttons, pos};
}

struct PasteToolCase {
    const char* name;
    kp::CanvasMapping mapping;
    bool blockMode;
    std::vector<PasteToolEvent> events;
    // Which events the paste took ('T') or let pass ('-'), the steps, the redraws of the canvas (the
    // start's included) and of the list, the paste afterwards, whether it is drawn over the canvas, the
    // terrain's attributes, the cell selection and how often the paste told it was given up.
    const char* expected;
};

void PrintTo(const PasteToolCase& c, std::ostream* os) {
    *os << c.name;
}

// A 4 x 2 terrain, and a 2 x 1 copy whose left cell (tile 0, attribute 9) is selected; it starts
// floating over cell (0, 0).
class FloatingPasteToolTest : public ::testing::TestWithParam<PasteToolCase> {
protected:
    FloatingPasteToolTest() {
        m_doc.tiles.push_back(kptest::patternTile(1));
        m_doc.terrains.push_back(kp::Terrain::blank(4, 2));
        m_clip.width = 2;
        m_clip.height = 1;
        m_clip.palette = m_doc.palette();
        m_clip.tiles = {kptest::patternTile(2)};
        m_clip.cells = {{true, 0, -1, 9}, {}};
    }

    std::string pasteState(const kp::FloatingPasteTool& tool) const {
        const auto& paste = tool.paste();
        if (!paste)
            return "none";
        if (paste->finished)
            return "finished";
        return "at " + std::to_string(paste->cell.x()) + "," + std::to_string(paste->cell.y());
    }

    kp::KpDocument m_doc;
    kp::CellClip m_clip;
    kp::TerrainSelection m_terrains;
    kp::BlockSelection m_blocks;
    PasteToolSteps m_steps;
    kptest::ScriptedPrompts m_prompts;
};

TEST_P(FloatingPasteToolTest, TakesTheEventsItShouldAndPlacesAsOneStep) {
    const PasteToolCase& c = GetParam();
    int canvasRedraws = 0;
    const kp::CanvasToolHost host{.mapping = [&] { return c.mapping; },
                                  .terrain = [&] { return &m_doc.terrains[0]; },
                                  .redrawCanvas = [&] { ++canvasRedraws; }};
    kp::FloatingPasteTool tool(
        m_doc, m_terrains, m_blocks, m_steps, m_prompts, [&] { return c.blockMode; }, host);
    int givenUp = 0;
    tool.start(m_clip, QPoint(0, 0), [&] { ++givenUp; });

    std::string taken;
    for (const PasteToolEvent& e : c.events)
        taken += tool.mouse({e.kind, e.buttons, false, e.pos}) ? 'T' : '-';
    QImage canvas(200, 100, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    QImage blank = canvas.copy();
    tool.drawOver(canvas);

    const std::string got = "taken " + taken + " | steps " + m_steps.log + " | canvas " +
                            std::to_string(canvasRedraws) +
                            " | paste " + pasteState(tool) + (canvas == blank ? "" : " drawn") +
                            " | attributes " + kptest::attributeRows(m_doc.terrains[0]) + " | selection " +
                            kptest::maskRows(m_blocks.mask()) + " | given up " + std::to_string(givenUp);
    EXPECT_EQ(got, c.expected);
    EXPECT_TRUE(m_prompts.shown.isEmpty());
}

const PasteToolCase kPasteToolCases[] = {
    {"movesFollowThePointerRedrawingOnANewCellOnly",
     {0, 0, 1},
     true,
     {pasteToolMove({10, 10}), pasteToolMove({40, 10}), pasteToolMove({50, 20}), pasteToolMove({40, 40})},
     "taken TTTT | steps  | canvas 3 | paste at 1,1 drawn | attributes 0000/0000 | selection none | "
     "given up 0"},
    // At 2x with the view scrolled one step right: canvas x 100 is zoomed pixel 132, terrain pixel 66.
    {"theCellComesThroughTheCanvasMapping",
     {1, 0, 2},
     true,
     {pasteToolMove({100, 40})},
     "taken T | steps  | canvas 2 | paste at 2,0 drawn | attributes 0000/0000 | selection none | "
     "given up 0"},
    {"aLeftPressPlacesItAsOneStepAndItsReleaseIsThePastes",
     {0, 0, 1},
     true,
     {pasteToolMove({40, 8}), pasteToolPress(kp::kLeftButton, {40, 8}),
      pasteToolRelease(kp::kLeftButton, {40, 8}), pasteToolMove({70, 8})},
     "taken TTT- | steps be | canvas 3 | paste none | attributes 0900/0000 | selection .#../.... | "
     "given up 0"},
    {"aPlacedPasteWaitsForItsReleaseAndIsNoLongerDrawn",
     {0, 0, 1},
     true,
     {pasteToolPress(kp::kLeftButton, {8, 40}), pasteToolMove({70, 8})},
     "taken TT | steps be | canvas 2 | paste finished | attributes 0000/9000 | selection ..../#... | "
     "given up 0"},
    {"anyOtherPressDropsItWithoutAStep",
     {0, 0, 1},
     true,
     {pasteToolPress(kp::kRightButton, {40, 8}), pasteToolRelease(kp::kRightButton, {40, 8}),
      pasteToolMove({70, 8})},
     "taken TT- | steps  | canvas 2 | paste none | attributes 0000/0000 | selection none | given up "
     "1"},
    {"outOfBlockModeTheNextEventDropsItAndGoesOn",
     {0, 0, 1},
     false,
     {pasteToolPress(kp::kLeftButton, {40, 8}), pasteToolRelease(kp::kLeftButton, {40, 8})},
     "taken -- | steps  | canvas 1 | paste none | attributes 0000/0000 | selection none | given up 0"},
};

// Esc gives a floating paste up; a paste placed or dropped was not given up.
TEST_F(FloatingPasteToolTest, OnlyAPasteGivenUpSaysSo) {
    const kp::CanvasToolHost host{.mapping =
                                      [] {
                                          return kp::CanvasMapping{0, 0, 1};
                                      },
                                  .terrain = [&] { return &m_doc.terrains[0]; },
                                  .redrawCanvas = [] {}};
    kp::FloatingPasteTool tool(
        m_doc, m_terrains, m_blocks, m_steps, m_prompts, [] { return true; }, host);
    std::string told;
    const auto start = [&](char name) { tool.start(m_clip, QPoint(0, 0), [&told, name] { told += name; }); };

    start('a');
    EXPECT_TRUE(tool.cancel());
    EXPECT_FALSE(tool.cancel()) << "nothing left to cancel";
    start('b');
    tool.drop();
    EXPECT_FALSE(tool.cancel());
    start('c');
    tool.mouse({kp::MouseEventKind::Press, kp::kLeftButton, false, {8, 8}});
    EXPECT_TRUE(tool.cancel()) << "the placed paste still waited for its release";
    start('d');
    tool.start(m_clip, QPoint(1, 0)); // a new paste replaces the old, which says nothing
    tool.cancel();
    EXPECT_EQ(told, "a");
}

INSTANTIATE_TEST_SUITE_P(Cases, FloatingPasteToolTest, ::testing::ValuesIn(kPasteToolCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
