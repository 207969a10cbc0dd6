// The canvas's tools behind their routing, driven without a window: which tool a drag reaches in each
// mode, and that a painting drag is one step of the session from its press to its release.

#include "editor/canvas_tools.h"

#include "support/cell_rows.h"
#include "support/kp_bytes.h"
#include "support/scripted_prompts.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

struct CanvasToolsRouteCase {
    const char* name;
    kp::EditMode mode;
    bool tilePaint;           // the Tiles window's "Paint with it"
    std::vector<QPoint> path; // cells: pressed at the first, dragged over each, released at the last
    // The history's steps, the attributes and ground tiles of the 4 x 2 terrain ('.' no tile), the cell
    // selection, and how often the attribute layer was asked to show.
    const char* expected;
};

void PrintTo(const CanvasToolsRouteCase& c, std::ostream* os) {
    *os << c.name;
}

class CanvasToolsRouteTest : public ::testing::TestWithParam<CanvasToolsRouteCase> {
protected:
    CanvasToolsRouteTest() {
        kp::EditorState& s = m_session.work();
        s.doc.tiles.push_back(kptest::patternTile(1));
        s.doc.tiles.push_back(kptest::patternTile(2));
        s.doc.terrains.push_back(kp::Terrain::blank(4, 2));
        s.attribute = 7;
    }

    kp::EditorSession m_session;
    kptest::ScriptedPrompts m_prompts;
};

TEST_P(CanvasToolsRouteTest, ADragReachesTheToolOfItsModeAndPaintsAsOneStep) {
    const CanvasToolsRouteCase& c = GetParam();
    m_session.work().editMode = c.mode;
    int shown = 0;
    kp::CanvasFigures figures;
    const kp::CanvasMapping mapping{0, 0, 1};
    const kp::TileChoice choice{kp::TileLayer::Ground, 1};
    const kp::CanvasToolHost host{.mapping = [&] { return mapping; },
                                  .terrain = [this] { return &m_session.work().doc.terrains[0]; },
                                  .redrawCanvas = [] {}};
    kp::PixelEditHost pixelWindow;
    pixelWindow.figures = [&]() -> kp::CanvasFigures& { return figures; };
    kp::CanvasTools tools(m_session, m_prompts, host, pixelWindow,
                          {.showAttributes = [&] { ++shown; },
                           .tilePaintChosen = [&] { return c.tilePaint; },
                           .tileChoice = [&] { return choice; }});

    const auto at = [](QPoint cell) { return QPointF(32 * cell.x() + 16, 32 * cell.y() + 16); };
    tools.route({kp::MouseEventKind::Press, kp::kLeftButton, false, at(c.path.front())});
    for (QPoint cell : c.path)
        tools.route({kp::MouseEventKind::Move, kp::kLeftButton, false, at(cell)});
    tools.route({kp::MouseEventKind::Release, kp::kLeftButton, false, at(c.path.back())});

    EXPECT_FALSE(m_session.stepOpen());
    const kp::Terrain& t = m_session.work().doc.terrains[0];
    EXPECT_EQ("steps " + std::to_string(m_session.history().stepCount()) + " | attributes " +
                  kptest::attributeRows(t) + " | ground " + kptest::groundRows(t) + " | selection " +
                  kptest::maskRows(m_session.work().blocks.mask()) + " | shown " + std::to_string(shown),
              c.expected);
}

const CanvasToolsRouteCase kCanvasToolsRouteCases[] = {
    {"attributeDrag",
     kp::EditMode::Attribute,
     false,
     {{0, 0}, {1, 0}, {3, 1}},
     "steps 1 | attributes 7700/0007 | ground ..../.... | selection none | shown 4"},
    {"tilePaintingDrag",
     kp::EditMode::Block,
     true,
     {{0, 0}, {3, 0}, {3, 1}},
     "steps 1 | attributes 0000/0000 | ground 1111/...1 | selection none | shown 0"},
    {"blockDragSelects",
     kp::EditMode::Block,
     false,
     {{0, 0}, {1, 1}},
     "steps 0 | attributes 0000/0000 | ground ..../.... | selection ##../##.. | shown 0"},
    {"tilePaintingOnlyInBlockMode",
     kp::EditMode::Ground,
     true,
     {{0, 0}, {3, 0}},
     "steps 0 | attributes 0000/0000 | ground ..../.... | selection none | shown 0"},
};

INSTANTIATE_TEST_SUITE_P(Cases, CanvasToolsRouteTest, ::testing::ValuesIn(kCanvasToolsRouteCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
