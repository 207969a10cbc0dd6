/*
 * Drives the drawing tools through press, move and release as a canvas would and checks the
 * pixels, the preview figures and the requests they leave behind. Positions arrive in view
 * coordinates and the scroll offset is added to reach the picture. The fixture owns the picture,
 * the figures and the pen position, which last from one event to the next, while each event gets a
 * new context whose results the helper returns. Pictures are compared as small text maps; the last
 * test covers the hover preview on its own.
 */
#include "pixel_edit/drawing_tool.h"
#include "support/pixel_colours.h"
#include "tile_painter/tile_painter.h"

#include <gtest/gtest.h>

#include <string>

namespace kp {
namespace {

using kptest::kInk;
using kptest::kPaper;

// A small picture and what the canvas's dispatch would give a tool: every press is followed by a move
// at the same point; each event sees the settings of the moment.
class ToolTest : public ::testing::Test {
protected:
    ToolTest() { buffer.reset(96, 64); }

    ToolContext context() {
        // Built anew for each event, so a setting changed between two events is seen by the next.
        // Changes to the buffer, the figures and the pen reach the fixture, whereas redraw, fillAt
        // and the picked colours must be read from the returned context.
        return {buffer, figures, pen, anchor, offset, kInk, kPaper, penWidth, fillShapes};
    }
    ToolContext press(ToolKind kind, QPoint at, int buttons = 1) {
        pen = at + offset; // every press sets the pen position first
        ToolContext c = context();
        drawingTool(kind).press(c, {buttons, at});
        // Uses the same context as the press, so the caller sees in one result what either of the
        // two calls asked for.
        drawingTool(kind).move(c, {buttons, at});
        return c;
    }
    ToolContext move(ToolKind kind, QPoint at, int buttons = 1) {
        ToolContext c = context();
        drawingTool(kind).move(c, {buttons, at});
        return c;
    }
    ToolContext release(ToolKind kind, QPoint at, int buttons = 1) {
        ToolContext c = context();
        drawingTool(kind).release(c, {buttons, at});
        return c;
    }

    // Rows of the area: '#' the draw colour, 'o' the secondary colour, '.' the empty colour.
    std::string map(QRect area) const {
        std::string out;
        // QRect's bottom() and right() are the last row and column inside the area, hence the <=.
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QRgb c = buffer.pixel({x, y});
                // A colour that is none of the three becomes '?', which no expected map contains,
                // so a stray colour fails the comparison.
                out += c == kInk ? '#' : c == kPaper ? 'o' : c == kEmptyColor ? '.' : '?';
            }
            out += '\n';
        }
        return out;
    }
    int painted() const {
        // Counts pixels that differ from the empty colour over the whole picture, which catches
        // drawing outside the area a map shows.
        int n = 0;
        for (int y = 0; y < buffer.height(); ++y)
            for (int x = 0; x < buffer.width(); ++x)
                n += buffer.pixel({x, y}) != kEmptyColor;
        return n;
    }

    PixelEditBuffer buffer;
    CanvasFigures figures;
    QPoint pen;
    QPoint anchor;
    QPoint offset;
    int penWidth = 1;
    bool fillShapes = false;
};

TEST_F(ToolTest, PencilFollowsTheScrollOffsetAndContinuesTheStroke) {
    // The press at (10, 5) lands on (74, 37) and the move to (13, 7) on (77, 39).
    offset = {64, 32}; // scrolled 2 cells across and 1 down
    const ToolContext c = press(ToolKind::Pencil, {10, 5});
    EXPECT_TRUE(c.redraw);
    EXPECT_EQ(painted(), 1);
    EXPECT_EQ(buffer.pixel({74, 37}), kInk);
    move(ToolKind::Pencil, {13, 7});
    // The move draws from the last pen position and leaves the pen at the new end, so that strokes
    // have no gaps when the mouse jumps.
    EXPECT_EQ(map({74, 37, 4, 3}), "#...\n"
                                   ".##.\n"
                                   "...#\n");
    EXPECT_EQ(pen, QPoint(77, 39));
    EXPECT_FALSE(release(ToolKind::Pencil, {13, 7}).redraw);
}

TEST_F(ToolTest, BrushAndEraserClickPutDownADiscOfThePenWidth) {
    penWidth = 5;
    press(ToolKind::Brush, {10, 10});
    EXPECT_EQ(map({7, 7, 7, 7}), ".......\n"
                                 "..###..\n"
                                 ".#####.\n"
                                 ".#####.\n"
                                 ".#####.\n"
                                 "..###..\n"
                                 ".......\n");
    // The eraser puts down a 3 x 3 block of the empty colour in the middle of the brush's 21
    // pixels, which leaves a ring of 12.
    penWidth = 3;
    press(ToolKind::Eraser, {10, 10});
    EXPECT_EQ(map({8, 8, 5, 5}), ".###.\n"
                                 "#...#\n"
                                 "#...#\n"
                                 "#...#\n"
                                 ".###.\n");
}

TEST_F(ToolTest, ThickLinesHaveRoundEnds) {
    penWidth = 3;
    press(ToolKind::Brush, {2, 2});
    move(ToolKind::Brush, {8, 2});
    // The stroke's centre runs from x = 2 to 8. A width of 3 adds one pixel on each side and
    // beyond each end, so it covers x = 1 to 9 on rows 1 to 3.
    EXPECT_EQ(map({0, 0, 11, 5}), "...........\n"
                                  ".#########.\n"
                                  ".#########.\n"
                                  ".#########.\n"
                                  "...........\n");
}

TEST_F(ToolTest, LineShowsAFigureAndDrawsOnReleaseWithTheOffsetOfThatMoment) {
    EXPECT_FALSE(press(ToolKind::Line, {4, 4}).redraw);
    EXPECT_TRUE(figures.lnDraw.visible);
    EXPECT_FALSE(move(ToolKind::Line, {9, 4}).redraw);
    EXPECT_EQ(figures.lnDraw.to, QPoint(9, 4));
    EXPECT_EQ(painted(), 0) << "nothing in the picture while dragging";
    // Scrolling during the drag moves both ends: the release draws from (36, 4) to (41, 6),
    // although the press was made with no offset.
    offset = {32, 0};
    EXPECT_TRUE(release(ToolKind::Line, {9, 6}).redraw);
    EXPECT_FALSE(figures.lnDraw.visible);
    EXPECT_EQ(map({35, 4, 7, 3}), ".##....\n"
                                  "...##..\n"
                                  ".....##\n");
    EXPECT_EQ(painted(), 6);
}

TEST_F(ToolTest, LineWithoutLengthIsADotOfThePenWidth) {
    const struct {
        int width;
        // The number of pixels the dot should cover, which is not the square of the width: a width
        // of 2 gives 5 pixels and a width of 4 gives 13.
        int pixels;
    } cases[] = {{1, 1}, {2, 5}, {3, 9}, {4, 13}};
    for (const auto& c : cases) {
        buffer.reset(96, 64);
        penWidth = c.width;
        press(ToolKind::Line, {20, 20});
        release(ToolKind::Line, {20, 20});
        EXPECT_EQ(painted(), c.pixels) << c.width;
        EXPECT_EQ(buffer.pixel({20, 20}), kInk);
    }
}

TEST_F(ToolTest, RectangleIsTheBandLessOnePixelWhicheverWayItIsDragged) {
    // The figure's box stays in view coordinates while the drawing is shifted by the offset, so
    // the corner at (10, 10) is painted at (42, 42).
    offset = {32, 32};
    for (const auto& [from, to] :
         {std::pair{QPoint(10, 10), QPoint(20, 15)}, std::pair{QPoint(20, 15), QPoint(10, 10)}}) {
        buffer.reset(96, 64);
        press(ToolKind::Rectangle, from);
        EXPECT_TRUE(figures.ShpDraw.visible);
        move(ToolKind::Rectangle, to);
        // Dragging from (10, 10) to (20, 15) gives a box 10 wide and 5 high, so its last column is
        // 19 and its last row 14. The reverse drag must give the same box.
        EXPECT_EQ(figures.ShpDraw.box, QRect(10, 10, 10, 5));
        EXPECT_TRUE(release(ToolKind::Rectangle, to).redraw);
        EXPECT_FALSE(figures.ShpDraw.visible);
        EXPECT_EQ(map({41, 41, 12, 6}), "............\n"
                                        ".##########.\n"
                                        ".#........#.\n"
                                        ".#........#.\n"
                                        ".#........#.\n"
                                        ".##########.\n");
    }
}

TEST_F(ToolTest, FilledShapesTakeTheSettingsOfThePressAndThePenWidthOfTheRelease) {
    fillShapes = true;
    press(ToolKind::Rectangle, {2, 2});
    fillShapes = false; // "Fill" toggled during the drag changes nothing
    move(ToolKind::Rectangle, {9, 8});
    // The width is read at the release, unlike the fill setting, so the outline is 2 pixels thick
    // although the drag began with 1.
    penWidth = 2;
    release(ToolKind::Rectangle, {9, 8});
    // Box (2, 2) to (8, 7); a 2-pixel outline reaches one pixel out.
    EXPECT_EQ(map({0, 0, 11, 10}), "...........\n"
                                   ".#########.\n"
                                   ".#########.\n"
                                   ".##ooooo##.\n"
                                   ".##ooooo##.\n"
                                   ".##ooooo##.\n"
                                   ".##ooooo##.\n"
                                   ".#########.\n"
                                   ".#########.\n"
                                   "...........\n");
}

TEST_F(ToolTest, OvalIsInscribedInTheReducedBox) {
    // The drag ends at (13, 10), and the box loses one pixel each way before the oval is fitted.
    // The inside takes the secondary colour and the outline the draw colour.
    fillShapes = true;
    press(ToolKind::Oval, {2, 3});
    move(ToolKind::Oval, {13, 10});
    release(ToolKind::Oval, {13, 10});
    // Box (2, 3) to (12, 9): centre (7, 6), radii 5 and 3.
    EXPECT_EQ(map({1, 2, 13, 9}), ".............\n"
                                  "....#####....\n"
                                  "..##ooooo##..\n"
                                  ".#ooooooooo#.\n"
                                  ".#ooooooooo#.\n"
                                  ".#ooooooooo#.\n"
                                  "..##ooooo##..\n"
                                  "....#####....\n"
                                  ".............\n");
}

TEST_F(ToolTest, ShapesOfNoSizeDrawSomethingSmall) {
    for (const ToolKind kind : {ToolKind::Rectangle, ToolKind::Oval}) {
        // A click without a drag, a drag straight down, and one a single pixel wide, which has no
        // width left after the reduction. The longest possible result is a line from y = 30 to 36,
        // 7 pixels.
        for (const QPoint to : {QPoint(30, 30), QPoint(30, 36), QPoint(31, 36)}) {
            buffer.reset(96, 64);
            press(kind, {30, 30});
            move(kind, to);
            release(kind, to);
            EXPECT_GE(painted(), 1);
            EXPECT_LE(painted(), 7);
            EXPECT_EQ(buffer.pixel({30, 30}), kInk);
        }
    }
}

TEST_F(ToolTest, GetColorPicksByButtonAndSeesWhiteOutsideThePicture) {
    buffer.setPixel({5, 5}, kPaper);
    // The buttons act as separate bits: 1 sets the draw colour, 2 the secondary colour, 3 both,
    // and 4 neither. An empty optional means that colour was not picked. The picture is 96 x 64,
    // so x = 96 and y = 64 are the first positions outside it.
    const struct {
        QPoint at;
        int buttons;
        std::optional<QRgb> draw;
        std::optional<QRgb> secondary;
    } cases[] = {
        {{5, 5}, 1, kPaper, std::nullopt},
        {{5, 5}, 2, std::nullopt, kPaper},
        {{5, 5}, 3, kPaper, kPaper},
        {{5, 5}, 4, std::nullopt, std::nullopt},
        {{6, 5}, 1, kEmptyColor, std::nullopt},
        {{96, 5}, 1, qRgb(255, 255, 255), std::nullopt},
        {{5, 64}, 2, std::nullopt, qRgb(255, 255, 255)},
    };
    for (const auto& c : cases) {
        const ToolContext picked = press(ToolKind::GetColor, c.at, c.buttons);
        EXPECT_EQ(picked.pickedDraw, c.draw) << c.at.x() << "," << c.at.y() << " " << c.buttons;
        EXPECT_EQ(picked.pickedSecondary, c.secondary) << c.at.x() << "," << c.at.y() << " " << c.buttons;
        EXPECT_FALSE(picked.redraw);
    }
    // Just the pixel set at the start remains, so picking has drawn nothing.
    EXPECT_EQ(painted(), 1);
}

TEST_F(ToolTest, FloodFillAsksForAFillAtTheBufferPoint) {
    offset = {32, 0};
    // The tool fills nothing itself; it leaves the point, here (3, 4) plus (32, 0), for its caller
    // to act on. Button 4 shows that the request does not depend on the left or right button.
    EXPECT_EQ(press(ToolKind::FloodFill, {3, 4}, 4).fillAt, QPoint(35, 4));
    EXPECT_EQ(painted(), 0);
}

TEST(HoverPreview, BrushLineAndEraserShowADotOthersHideIt) {
    for (int k = 0; k < kToolCount; ++k) {
        const ToolKind kind = ToolKind(k);
        LineFigure dot;
        // Starts out visible so that a tool which must hide the dot has something to change.
        dot.visible = true;
        hoverPreview(kind, dot, {7, 9}, 4, kInk);
        const bool shown = kind == ToolKind::Brush || kind == ToolKind::Line || kind == ToolKind::Eraser;
        ASSERT_EQ(dot.visible, shown) << k;
        if (!shown)
            continue;
        // Both ends sit at the hover point, a line without length, and the width of 4 passed in is
        // shown with a thickness of 5. The eraser's dot takes the empty colour, the one it would
        // paint.
        EXPECT_EQ(dot.from, QPoint(7, 9));
        EXPECT_EQ(dot.to, QPoint(7, 9));
        EXPECT_EQ(dot.thickness, 5);
        EXPECT_EQ(dot.colour, kind == ToolKind::Eraser ? kEmptyColor : kInk);
    }
}

} // namespace
} // namespace kp
