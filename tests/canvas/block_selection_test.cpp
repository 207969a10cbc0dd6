/*
 * Drives a block selection through press, drag and release and compares the resulting mask with a
 * small text picture. A table of cases covers the band tools, which combine a rectangle with the
 * existing selection on release, and the single-cell tool, which marks cells as the pointer
 * passes. Each case creates the mask first, fills in a starting selection, switches to the tool
 * under test and then replays its steps. The remaining tests cover state that outlives a single
 * gesture: repeated bands, the redraw result of a drag, and the mask's fit to the current terrain.
 */
#include "canvas/block_selection.h"
#include "canvas/mouse_dispatch.h"
#include "document/terrain.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace kp {
namespace {

using T = SelectionTool;

// Masks as rows of '#' (selected) and '.', all 5 columns by 4 rows.
const Terrain kTerrain = Terrain::blank(5, 4);

// Needs an existing mask, since it is dereferenced unchecked. The maximum row and column are
// inclusive indices, so a 5 by 4 mask gives 20 cell characters and 3 slashes, with no slash after
// the last row.
std::string picture(const BlockSelection& s) {
    std::string out;
    const SelectionMask& m = *s.mask();
    for (int r = 0; r <= m.maxRow(); ++r) {
        for (int c = 0; c <= m.maxColumn(); ++c)
            out += m.selected(c, r) ? '#' : '.';
        out += r < m.maxRow() ? "/" : "";
    }
    return out;
}

// Selects the '#' cells of rows with the single-cell tool, then goes back to tool.
void selectPicture(BlockSelection& s, const std::string& rows, T tool) {
    // With this tool a release alone marks its cell, so no press or drag is needed. Cells shown as
    // '.' are skipped, not cleared, so the picture only comes out exactly when the mask starts
    // empty.
    s.setTool(T::Block);
    int c = 0, r = 0;
    for (char ch : rows) {
        if (ch == '/') {
            ++r;
            c = 0;
            continue;
        }
        if (ch == '#')
            s.release(kLeftButton, c, r);
        ++c;
    }
    s.setTool(tool);
}

struct Step {
    char kind; // 'p' press, 'm' move, 'r' release
    int buttons;
    int column;
    int row;
};

struct ToolCase {
    const char* name;
    T tool;
    const char* before;
    std::vector<Step> steps;
    const char* after;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name instead
// of the raw bytes of the struct.
void PrintTo(const ToolCase& c, std::ostream* os) {
    *os << c.name;
}

const char* const kNone = "...../...../...../.....";
const char* const kSome = "##.../##.../...../.....";

// A press is always followed by a move at the same place, as the canvas dispatch hands it on.
std::vector<Step> drag(int buttons, int c0, int r0, int c1, int r1, int releaseButton = -1) {
    // A negative releaseButton means the release reports the same buttons as the press.
    return {{'p', buttons, c0, r0},
            {'m', buttons, c0, r0},
            {'m', buttons, c1, r1},
            {'r', releaseButton < 0 ? buttons : releaseButton, c1, r1}};
}

// Buttons are written as sums, so 3 is left and right held together, which deselects just as the
// right button does. For a worked case, XorFlipsTheBand covers columns 1 to 2 and rows 0 to 2: row
// 0 goes from "##..." to "#.#.." because column 1 was selected and column 2 was not. The
// single-cell tool marks only the cells named in its steps, so going from (2, 1) to (3, 3) leaves
// the cells between them unmarked.
const ToolCase kToolCases[] = {
    {"RectClickSelectsOneCell", T::Rect, kSome, drag(1, 3, 2, 3, 2), "...../...../...#./....."},
    {"RectDragUpLeftNormalises", T::Rect, kNone, drag(1, 4, 3, 1, 1), "...../.####/.####/.####"},
    {"RectPastTheEdgesClamps", T::Rect, kNone, drag(1, 2, 2, 40, -9), "..###/..###/..###/....."},
    {"RectRightPressDeselects", T::Rect, kSome, drag(2, 0, 0, 4, 3), "...../...../...../....."},
    {"RectLeftWithRightHeldDeselects", T::Rect, kSome, drag(3, 0, 0, 4, 3), "...../...../...../....."},
    {"OrAddsTheBand", T::OrRect, kSome, drag(1, 3, 2, 4, 3), "##.../##.../...##/...##"},
    {"XorFlipsTheBand", T::XorRect, kSome, drag(1, 1, 0, 2, 2), "#.#../#.#../.##../....."},
    {"MinusTakesTheBandOut", T::MinusRect, kSome, drag(1, 1, 1, 4, 3), "##.../#..../...../....."},
    {"MinusOverUnselectedChangesNothing", T::MinusRect, kSome, drag(1, 3, 0, 4, 3),
     "##.../##.../...../....."},
    {"AndKeepsTheSelectionInTheBand", T::AndRect, kSome, drag(1, 1, 0, 4, 3), ".#.../.#.../...../....."},
    {"AndOnNothingStaysEmpty", T::AndRect, kNone, drag(1, 0, 0, 4, 3), "...../...../...../....."},
    {"AndOverEverythingKeepsAll", T::AndRect, kSome, drag(1, -3, -3, 9, 9), "##.../##.../...../....."},
    {"OtherButtonWithABandToolDeselects", T::XorRect, kSome, drag(4, 1, 1, 2, 2), "...../...../...../....."},
    // The band is the one the last move saw, not where the button comes up.
    {"ReleaseElsewhereKeepsTheLastBand",
     T::Rect,
     kNone,
     {{'p', 1, 0, 0}, {'m', 1, 0, 0}, {'m', 1, 1, 1}, {'r', 1, 4, 3}},
     "##.../##.../...../....."},
    {"BlockMarksEveryCellPassed",
     T::Block,
     kNone,
     {{'p', 1, 0, 0}, {'m', 1, 0, 0}, {'m', 1, 1, 1}, {'m', 1, 2, 1}, {'r', 1, 3, 3}},
     "#..../.##../...../...#."},
    {"BlockOtherButtonUnmarks",
     T::Block,
     kSome,
     {{'p', 2, 0, 0}, {'m', 2, 0, 0}, {'m', 2, 0, 1}, {'m', 3, 1, 1}, {'r', 2, 1, 0}},
     "...../...../...../....."},
    {"BlockClampsOntoTheEdge",
     T::Block,
     kNone,
     {{'p', 1, -5, 99}, {'m', 1, 99, -5}, {'r', 1, 99, 99}},
     "....#/...../...../#...#"},
};

class ToolRules : public ::testing::TestWithParam<ToolCase> {};

TEST_P(ToolRules, GiveTheSelection) {
    const ToolCase& c = GetParam();
    BlockSelection s;
    s.recreate(&kTerrain);
    selectPicture(s, c.before, c.tool);
    // Catches a mistyped picture in the table before any step runs, as a missing character would
    // otherwise look like a selection failure.
    ASSERT_EQ(picture(s).size(), std::string(c.after).size());
    for (const Step& step : c.steps) {
        if (step.kind == 'p')
            s.press(step.buttons, step.column, step.row);
        else if (step.kind == 'm')
            s.drag(step.buttons, step.column, step.row);
        else
            s.release(step.buttons, step.column, step.row);
    }
    EXPECT_EQ(picture(s), c.after);
    EXPECT_FALSE(s.band().inProgress);
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(SixTools, ToolRules, ::testing::ValuesIn(kToolCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BlockSelection, XorTwiceRestoresTheSelection) {
    BlockSelection s;
    s.recreate(&kTerrain);
    selectPicture(s, kSome, T::XorRect);
    // The band covers columns 1 to 3 of rows 1 and 2. The first pass drops (1, 1) and adds the
    // other five cells, and the second undoes exactly that.
    for (int i = 0; i < 2; ++i) {
        s.press(kLeftButton, 1, 1);
        s.drag(kLeftButton, 3, 2);
        s.release(kLeftButton, 3, 2);
    }
    EXPECT_EQ(picture(s), "##.../##.../...../.....");
}

// The band drag redraws only when the far corner enters another cell; the single-cell tool also
// when the cell it marks changes.
TEST(BlockSelection, DragRedrawsOnlyOnANewCell) {
    BlockSelection s;
    s.recreate(&kTerrain);
    // No tool is set, so this part relies on a fresh selection starting with a band tool.
    s.press(kLeftButton, 4, 3);
    EXPECT_TRUE(s.drag(kLeftButton, 4, 3)) << "the far corner starts at (0, 0)";
    EXPECT_FALSE(s.drag(kLeftButton, 4, 3));
    EXPECT_FALSE(s.drag(kLeftButton, 9, 7)) << "clamped onto the same cell";
    EXPECT_TRUE(s.drag(kLeftButton, 3, 3));
    // The press at column 4 stays the fixed corner, so moving left to 3 must swap the ends to keep
    // left no greater than right.
    EXPECT_EQ(s.band().left, 3);
    EXPECT_EQ(s.band().right, 4);
    s.release(kLeftButton, 3, 3);
    EXPECT_FALSE(s.drag(kLeftButton, 0, 0)) << "no band after the release";

    s.setTool(T::Block);
    // The single-cell tool needs no press before it: the move itself marks (1, 0), and repeating
    // it changes nothing.
    EXPECT_TRUE(s.drag(kLeftButton, 1, 0));
    EXPECT_FALSE(s.drag(kLeftButton, 1, 0));
}

TEST(BlockSelection, FitsTheMaskToTheCurrentTerrain) {
    BlockSelection s;
    s.fitTo(nullptr);
    EXPECT_FALSE(s.mask());
    s.press(kLeftButton, 0, 0); // nothing to select in, and nothing breaks
    s.release(kLeftButton, 0, 0);

    s.fitTo(&kTerrain);
    ASSERT_TRUE(s.mask());
    s.press(kLeftButton, 1, 1);
    s.drag(kLeftButton, 1, 1);
    s.release(kLeftButton, 1, 1);
    // Fitting to a terrain of unchanged size must not rebuild the mask, or the cell marked above
    // would be lost.
    s.fitTo(&kTerrain);
    EXPECT_TRUE(s.mask()->selected(1, 1)) << "the same size keeps the selection";

    const Terrain smaller = Terrain::blank(2, 2);
    s.fitTo(&smaller);
    ASSERT_TRUE(s.mask());
    EXPECT_EQ(s.mask()->maxColumn(), 1);
    EXPECT_EQ(s.mask()->maxRow(), 1);
    // A change of size replaces the mask with an empty one. Cell (1, 1) would still fit in the 2
    // by 2 terrain, yet it is not carried over, so there are no bounds to report.
    EXPECT_FALSE(s.mask()->boundingRect());
    s.fitTo(nullptr);
    EXPECT_FALSE(s.mask());
}

} // namespace
} // namespace kp
