#include "canvas/canvas_mapping.h"
#include "canvas/viewport.h"
#include "document/terrain.h"

#include <gtest/gtest.h>

#include <optional>

namespace kp {
namespace {

TEST(ViewportTest, TwentyCellsOn432UncoveredPixelsScrollBySeven) {
    const Terrain terrain = Terrain::blank(20, 5);
    const ViewportLayout layout = computeViewport(QSize(432 + 17, 300), &terrain);
    EXPECT_EQ(layout.hMaximum, 7);
    EXPECT_EQ(layout.hPageStep, 13);
    EXPECT_EQ(layout.vMaximum, 0);
    EXPECT_EQ(layout.vPageStep, 8); // 283 pixels hold 8 whole rows
    // At the maximum the last column, 19, is the last whole visible one.
    EXPECT_EQ(layout.hMaximum + *layout.hPageStep - 1, 19);
}

TEST(ViewportTest, BarsAndCornerFillTheRightAndBottomStrips) {
    const Terrain terrain = Terrain::blank(20, 5);
    for (const Terrain* current : {&terrain, static_cast<const Terrain*>(nullptr)}) {
        const ViewportLayout layout = computeViewport(QSize(449, 300), current);
        EXPECT_EQ(layout.verticalBar, QRect(432, 0, 17, 283));
        EXPECT_EQ(layout.horizontalBar, QRect(0, 283, 432, 17));
        EXPECT_EQ(layout.corner, QRect(432, 283, 17, 17));
    }
}

TEST(ViewportTest, BarsNeverGetANegativeSize) {
    const ViewportLayout layout = computeViewport(QSize(10, 5), nullptr);
    EXPECT_EQ(layout.verticalBar, QRect(-7, 0, 17, 0));
    EXPECT_EQ(layout.horizontalBar, QRect(0, -12, 0, 17));
    EXPECT_EQ(layout.corner, QRect(-7, -12, 17, 17));
}

TEST(ViewportTest, RangesFollowTerrainAndCanvasSize) {
    struct Case {
        QSize canvas;
        int width;
        int height;
        int hMaximum;
        int vMaximum;
        std::optional<int> hPageStep;
        std::optional<int> vPageStep;
    };
    const Case cases[] = {
        {{449, 300}, 13, 8, 0, 0, 13, 8}, // exactly fits
        {{449, 300}, 3, 2, 0, 0, 13, 8},  // narrower than the canvas: no sideways scrolling
        {{449, 300}, 255, 255, 242, 247, 13, 8},
        {{48, 49}, 3, 3, 3, 2, std::nullopt, 1}, // 31 pixels hold no whole column, 32 hold one row
        {{40, 40}, 10, 10, 10, 10, std::nullopt, std::nullopt},
        {{5, 5}, 1, 1, 1, 1, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.canvas.width() << "x" << c.canvas.height() << " canvas, "
                                          << c.width << "x" << c.height << " terrain");
        const Terrain terrain = Terrain::blank(c.width, c.height);
        const ViewportLayout layout = computeViewport(c.canvas, &terrain);
        EXPECT_EQ(layout.hMaximum, c.hMaximum);
        EXPECT_EQ(layout.vMaximum, c.vMaximum);
        EXPECT_EQ(layout.hPageStep, c.hPageStep);
        EXPECT_EQ(layout.vPageStep, c.vPageStep);
    }
}

TEST(ViewportTest, NoTerrainGivesZeroMaximumsAndKeepsPageSteps) {
    const ViewportLayout layout = computeViewport(QSize(800, 600), nullptr);
    EXPECT_EQ(layout.hMaximum, 0);
    EXPECT_EQ(layout.vMaximum, 0);
    EXPECT_FALSE(layout.hPageStep.has_value());
    EXPECT_FALSE(layout.vPageStep.has_value());
}

TEST(PointerCellTest, RoundsToWholePixelsThenTruncatesTowardZero) {
    struct Case {
        QPointF pos;
        int h;
        int v;
        QPoint cell;
    };
    const Case cases[] = {
        {{0, 0}, 0, 0, {0, 0}},          // the first cell
        {{31.4, 31.49}, 0, 0, {0, 0}},   // rounds down to 31
        {{31.6, 32}, 0, 0, {1, 1}},      // rounds up to 32
        {{31.5, 30.5}, 0, 0, {1, 0}},    // halves go to the even pixel: 32 and 30
        {{40, 70}, 2, 3, {3, 5}},        // the scroll values add whole cells
        {{-10, -31.6}, 2, 3, {2, 2}},    // -10 / 32 and -32 / 32 truncate toward zero: 0 and -1
        {{-64, 0}, 1, 0, {-1, 0}},       // not clamped before the terrain
        {{1000, 8191}, 0, 1, {31, 256}}, // nor past it
    };
    for (const Case& c : cases)
        EXPECT_EQ(pointerCell(c.pos, c.h, c.v), c.cell)
            << "at " << c.pos.x() << "," << c.pos.y() << " scrolled " << c.h << "," << c.v;
}

// A 200 x 150 canvas leaves 183 x 133 pixels beside its bars.
TEST(ScrollShowingTest, ScrollsOnlyTheWayACellIsNotWhollyInView) {
    struct Case {
        CanvasMapping mapping;
        QPoint cell;
        QPoint scroll;
    };
    const Case cases[] = {
        {{0, 0, 1}, {2, 1}, {0, 0}},  // wholly in view
        {{0, 0, 1}, {6, 1}, {6, 0}},  // past the right edge, 192 ... 223
        {{5, 3, 1}, {2, 1}, {2, 1}},  // before both edges
        {{4, 0, 4}, {1, 0}, {4, 0}},  // at 4x four steps are one cell, so cell 1 is at the edge already
        {{0, 0, 4}, {1, 1}, {4, 4}},  // its zoomed square 128 ... 255 reaches past both
        {{0, 0, 16}, {0, 0}, {0, 0}}, // 512 pixels never fit, but a cell at the origin stays
    };
    for (const Case& c : cases)
        EXPECT_EQ(scrollShowing(c.cell, c.mapping, QSize(200, 150)), c.scroll)
            << "cell " << c.cell.x() << "," << c.cell.y() << " at " << c.mapping.zoom << "x";
}

} // namespace
} // namespace kp
