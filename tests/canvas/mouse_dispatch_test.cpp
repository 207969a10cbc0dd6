/*
 * Checks which of the active tool, the hover tool and the redraw callback a canvas mouse event
 * reaches, and in which order. Two recording tools and the callback append to one shared string,
 * so a single comparison covers the sequence across all three. A separate test checks how Qt's
 * button flags turn into the canvas's own button bits.
 */
#include "canvas/mouse_dispatch.h"

#include "canvas/canvas_tool.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace kp {
namespace {

// Records every call as "name:" plus the event's kind (p, m, r) and buttons, joined by spaces, so one
// table can state what each event reaches and in which order.
class RecordingTool : public CanvasTool {
public:
    // The tool keeps a reference to calls, so that string must outlive it.
    RecordingTool(std::string& calls, const char* name, bool releaseRedraws = false)
        : m_calls(calls), m_name(name), m_releaseRedraws(releaseRedraws) {}

    void press(const CanvasMouseEvent& e) override { record("press", e); }
    void drag(const CanvasMouseEvent& e) override { record("drag", e); }
    bool release(const CanvasMouseEvent& e) override {
        record("release", e);
        return m_releaseRedraws;
    }
    void hover(const CanvasMouseEvent& e) override { record("hover", e); }

    // Whole events are kept because the string leaves out position and shift.
    std::vector<CanvasMouseEvent> events;

private:
    void record(const char* what, const CanvasMouseEvent& e) {
        // Indexed by the enumerator's value, so Press, Move and Release must stay 0, 1 and 2; a
        // further kind needs a letter here or the read runs past the array.
        static const char kinds[] = {'p', 'm', 'r'};
        events.push_back(e);
        // The separator is left out before the first entry, so a lone press reads "tool.press:p1"
        // with no leading space.
        m_calls += (m_calls.empty() ? "" : " ") + std::string(m_name) + "." + what + ":" + kinds[int(e.kind)] +
                   std::to_string(e.buttons);
    }

    std::string& m_calls;
    const char* m_name;
    bool m_releaseRedraws;
};

using K = MouseEventKind;

struct DispatchCase {
    const char* name;
    bool tool; // an active tool; the hover tool is always there
    K kind;
    int buttons;
    bool releaseRedraws;
    const char* expected;
};

// GoogleTest finds this by the argument's namespace, so it has to stay in the same one as
// DispatchCase; without it a failure prints the raw bytes of the case.
void PrintTo(const DispatchCase& c, std::ostream* os) {
    *os << c.name;
}

const DispatchCase kCases[] = {
    // Presses: the tool's press, a redraw, then the same press as a move.
    {"press", true, K::Press, 1, false, "tool.press:p1 redraw tool.drag:m1"},
    {"pressWithNoTool", false, K::Press, 2, false, "redraw"},
    // Moves: hover without buttons whatever tool is active, else the tool's drag.
    {"hover", true, K::Move, 0, false, "hover.hover:m0"},
    {"hoverWithNoTool", false, K::Move, 0, false, "hover.hover:m0"},
    {"drag", true, K::Move, 6, false, "tool.drag:m6"},
    {"dragWithNoTool", false, K::Move, 1, false, ""},
    // Releases: the tool decides about the redraw.
    {"releaseRedraws", true, K::Release, 1, true, "tool.release:r1 redraw"},
    {"releaseNoRedraw", true, K::Release, 2, false, "tool.release:r2"},
    {"releaseWithNoTool", false, K::Release, 1, true, ""},
};

class DispatchTest : public ::testing::TestWithParam<DispatchCase> {};

TEST_P(DispatchTest, CallsTheToolInTheCanvasOrder) {
    const DispatchCase& c = GetParam();
    std::string calls;
    RecordingTool tool(calls, "tool", c.releaseRedraws);
    RecordingTool hover(calls, "hover");
    const CanvasMouseEvent event{c.kind, c.buttons, false, QPointF(10.5, 7)};
    // A case without a tool passes null, while the hover tool is a reference and must exist.
    dispatchCanvasMouse(event, c.tool ? &tool : nullptr, hover,
                        [&] { calls += (calls.empty() ? "" : " ") + std::string("redraw"); });
    EXPECT_EQ(calls, c.expected);
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Events, DispatchTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DispatchCase>& info) { return info.param.name; });

TEST(MouseDispatchTest, PressSeenAsAMoveKeepsPositionAndShift) {
    std::string calls;
    RecordingTool tool(calls, "tool");
    RecordingTool hover(calls, "hover");
    const CanvasMouseEvent press{K::Press, 2, true, QPointF(3.25, 90)};
    dispatchCanvasMouse(press, &tool, hover, [] {});
    // Stops the test here if the second call did not come, since events[1] would not exist.
    ASSERT_EQ(tool.events.size(), 2u);
    EXPECT_EQ(tool.events[1].kind, K::Move);
    EXPECT_EQ(tool.events[1].buttons, 2);
    EXPECT_TRUE(tool.events[1].shift);
    EXPECT_EQ(tool.events[1].pos, QPointF(3.25, 90));
}

TEST(CanvasButtonsTest, QtButtonsBecomeOneTwoFour) {
    EXPECT_EQ(canvasButtons(Qt::NoButton), 0);
    EXPECT_EQ(canvasButtons(Qt::LeftButton), 1);
    EXPECT_EQ(canvasButtons(Qt::RightButton), 2);
    EXPECT_EQ(canvasButtons(Qt::MiddleButton), 4);
    // Buttons held together add up as bits: left 1 and middle 4 give 5.
    EXPECT_EQ(canvasButtons(Qt::LeftButton | Qt::MiddleButton), 5);
    EXPECT_EQ(canvasButtons(Qt::LeftButton | Qt::RightButton | Qt::MiddleButton), 7);
    // A button outside these three adds no bit, so on its own it looks like no button at all.
    EXPECT_EQ(canvasButtons(Qt::BackButton), 0);
}

} // namespace
} // namespace kp
