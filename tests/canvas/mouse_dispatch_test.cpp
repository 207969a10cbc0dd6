#include "canvas/mouse_dispatch.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace kp {
namespace {

// Records every call as "name:" plus the event's kind (p, m, r) and buttons, joined by spaces, so one
// table can state what each event reaches and in which order.
class RecordingHandler : public CanvasMouseHandler {
public:
    std::string calls;
    bool releaseRedraws = false;

    void setDrawingPosition(QPointF) override { add("pos"); }
    void pixelEditPress(const CanvasMouseEvent& e) override { record("pixelPress", e); }
    void pixelEditDrag(const CanvasMouseEvent& e) override { record("pixelDrag", e); }
    bool pixelEditRelease(const CanvasMouseEvent& e) override {
        record("pixelRelease", e);
        return releaseRedraws;
    }
    void blockPress(const CanvasMouseEvent& e) override { record("blockPress", e); }
    void blockDrag(const CanvasMouseEvent& e) override { record("blockDrag", e); }
    void blockRelease(const CanvasMouseEvent& e) override { record("blockRelease", e); }
    void attributePaint(const CanvasMouseEvent& e) override { record("attribute", e); }
    void hoverPreview(const CanvasMouseEvent& e) override { record("hover", e); }

    void add(const std::string& call) { calls += (calls.empty() ? "" : " ") + call; }

private:
    void record(const char* name, const CanvasMouseEvent& e) {
        static const char kinds[] = {'p', 'm', 'r'};
        add(std::string(name) + ":" + kinds[int(e.kind)] + std::to_string(e.buttons));
    }
};

using K = MouseEventKind;
using M = EditMode;

struct DispatchCase {
    const char* name;
    M mode;
    bool pixelEditing;
    bool empty;
    K kind;
    int buttons;
    bool releaseRedraws;
    const char* expected;
};

void PrintTo(const DispatchCase& c, std::ostream* os) {
    *os << c.name;
}

const DispatchCase kCases[] = {
    // Presses: drawing position, the press branch, a redraw, then the same press as a move.
    {"groundPress", M::Ground, false, false, K::Press, 1, false, "pos redraw"},
    {"topPress", M::Top, false, false, K::Press, 2, false, "pos redraw"},
    {"blockPress", M::Block, false, false, K::Press, 1, false, "pos blockPress:p1 redraw blockDrag:m1"},
    {"blockPressEmptyList", M::Block, false, true, K::Press, 1, false, "pos redraw"},
    {"attributePress", M::Attribute, false, false, K::Press, 2, false, "pos redraw attribute:m2"},
    {"attributePressEmptyList", M::Attribute, false, true, K::Press, 1, false, "pos redraw"},
    {"pixelPress", M::Ground, true, false, K::Press, 1, false, "pos pixelPress:p1 redraw pixelDrag:m1"},
    {"pixelPressBeatsBlock", M::Block, true, false, K::Press, 4, false,
     "pos pixelPress:p4 redraw pixelDrag:m4"},
    {"pixelPressEmptyList", M::Top, true, true, K::Press, 1, false, "pos pixelPress:p1 redraw"},
    // Moves: hover without buttons in every mode, else attribute, pixel editing, block in that order.
    {"hoverGround", M::Ground, false, false, K::Move, 0, false, "hover:m0"},
    {"hoverBlockEmptyList", M::Block, false, true, K::Move, 0, false, "hover:m0"},
    {"hoverPixelEditing", M::Top, true, false, K::Move, 0, false, "hover:m0"},
    {"attributeDrag", M::Attribute, false, false, K::Move, 3, false, "attribute:m3"},
    {"attributeBeatsPixelEditing", M::Attribute, true, false, K::Move, 1, false, "attribute:m1"},
    {"pixelDrag", M::Ground, true, false, K::Move, 1, false, "pixelDrag:m1"},
    {"pixelDragBeatsBlock", M::Block, true, false, K::Move, 2, false, "pixelDrag:m2"},
    {"blockDrag", M::Block, false, false, K::Move, 6, false, "blockDrag:m6"},
    {"groundDragDoesNothing", M::Ground, false, false, K::Move, 1, false, ""},
    {"dragOnEmptyListDoesNothing", M::Attribute, false, true, K::Move, 1, false, ""},
    // Releases: pixel editing decides about the redraw itself; block always redraws.
    {"pixelReleaseRedraws", M::Ground, true, false, K::Release, 1, true, "pixelRelease:r1 redraw"},
    {"pixelReleaseNoRedraw", M::Top, true, false, K::Release, 1, false, "pixelRelease:r1"},
    {"pixelReleaseBeatsBlock", M::Block, true, false, K::Release, 2, true, "pixelRelease:r2 redraw"},
    {"blockRelease", M::Block, false, false, K::Release, 1, false, "blockRelease:r1 redraw"},
    {"blockReleaseEmptyList", M::Block, false, true, K::Release, 1, false, ""},
    {"groundRelease", M::Ground, false, false, K::Release, 1, false, ""},
    {"attributeRelease", M::Attribute, false, false, K::Release, 1, false, ""},
};

class DispatchTest : public ::testing::TestWithParam<DispatchCase> {};

TEST_P(DispatchTest, CallsTheBranchesInOrder) {
    const DispatchCase& c = GetParam();
    RecordingHandler handler;
    handler.releaseRedraws = c.releaseRedraws;
    const CanvasMouseEvent event{c.kind, c.buttons, false, QPointF(10.5, 7)};
    dispatchCanvasMouse(event, c.mode, c.pixelEditing, c.empty, CanvasMapping{2, 3, 1}, handler,
                        [&] { handler.add("redraw"); });
    EXPECT_EQ(handler.calls, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Events, DispatchTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DispatchCase>& info) { return info.param.name; });

TEST(MouseDispatchTest, PressSeenAsAMoveKeepsPositionAndShift) {
    struct Capture : CanvasMouseHandler {
        std::vector<CanvasMouseEvent> events;
        QPointF drawingPosition;
        void setDrawingPosition(QPointF p) override { drawingPosition = p; }
        void blockPress(const CanvasMouseEvent& e) override { events.push_back(e); }
        void blockDrag(const CanvasMouseEvent& e) override { events.push_back(e); }
    } handler;
    const CanvasMouseEvent press{K::Press, 2, true, QPointF(3.25, 90)};
    dispatchCanvasMouse(press, M::Block, false, false, CanvasMapping{2, 3, 1}, handler, [] {});
    // In whole terrain-picture pixels: 32h + x, 32v + y.
    EXPECT_EQ(handler.drawingPosition, QPointF(67, 186));
    // At 4x through the same mapping: (64 + 3) / 4 and (96 + 90) / 4.
    dispatchCanvasMouse(press, M::Block, false, false, CanvasMapping{2, 3, 4}, handler, [] {});
    EXPECT_EQ(handler.drawingPosition, QPointF(16, 46));
    ASSERT_EQ(handler.events.size(), 4u);
    EXPECT_EQ(handler.events[1].kind, K::Move);
    EXPECT_EQ(handler.events[1].buttons, 2);
    EXPECT_TRUE(handler.events[1].shift);
    EXPECT_EQ(handler.events[1].pos, QPointF(3.25, 90));
}

TEST(CanvasButtonsTest, QtButtonsBecomeOneTwoFour) {
    EXPECT_EQ(canvasButtons(Qt::NoButton), 0);
    EXPECT_EQ(canvasButtons(Qt::LeftButton), 1);
    EXPECT_EQ(canvasButtons(Qt::RightButton), 2);
    EXPECT_EQ(canvasButtons(Qt::MiddleButton), 4);
    EXPECT_EQ(canvasButtons(Qt::LeftButton | Qt::MiddleButton), 5);
    EXPECT_EQ(canvasButtons(Qt::LeftButton | Qt::RightButton | Qt::MiddleButton), 7);
    EXPECT_EQ(canvasButtons(Qt::BackButton), 0);
}

} // namespace
} // namespace kp
