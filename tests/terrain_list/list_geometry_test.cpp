// Layout of the terrain list and the selection by pointer and by keys.

#include "terrain_list/list_geometry.h"

#include <gtest/gtest.h>

#include <ostream>

namespace kp {
namespace {

struct LayoutCase {
    QSize inner;
    int terrains;
    int pitch, thumbnail;
    int maximum;
    // Empty when not even one whole slot fits the height.
    std::optional<int> pageStep;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LayoutCase; without it a failing case would print as raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.inner.width() << "x" << c.inner.height() << " with " << c.terrains << " terrains";
}

class ListLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(ListLayout, FitsSlotsAndScrollRangeToTheInnerSize) {
    const LayoutCase& c = GetParam();
    ListGeometry geometry;
    // A value set beforehand, so that the last check can tell whether the layout wrote to it.
    geometry.visibleItemCount = 3;
    const auto range = layoutTerrainList(geometry, c.inner, c.terrains);
    // Must be an ASSERT, since the lines below dereference range.
    ASSERT_TRUE(range.has_value());
    EXPECT_EQ(geometry.itemPitch, c.pitch);
    EXPECT_EQ(geometry.thumbnailHeight, c.thumbnail);
    EXPECT_EQ(range->maximum, c.maximum);
    EXPECT_EQ(range->pageStep, c.pageStep);
    EXPECT_EQ(geometry.visibleItemCount, 3) << "only a redraw counts the visible items";
}

// The pitch is the inner width held between 25 and 152, and the thumbnail is 24 less. The page
// step is the number of whole slots in the height, and the maximum is the terrains left over,
// never below 0. For 100 x 450: pitch 100, thumbnail 76, 450 / 100 gives 4 slots, and 10 - 4 gives
// a maximum of 6. With no whole slot the maximum is the full terrain count.
INSTANTIATE_TEST_SUITE_P(
    Widths, ListLayout,
    testing::Values(LayoutCase{{200, 608}, 10, 152, 128, 6, 4}, // room for 4 slots
                    LayoutCase{{152, 608}, 10, 152, 128, 6, 4}, LayoutCase{{151, 604}, 10, 151, 127, 6, 4},
                    LayoutCase{{100, 450}, 10, 100, 76, 6, 4}, LayoutCase{{25, 100}, 10, 25, 1, 6, 4},
                    LayoutCase{{24, 100}, 10, 25, 1, 6, 4}, LayoutCase{{20, 100}, 10, 25, 1, 6, 4},
                    LayoutCase{{0, 0}, 10, 25, 1, 10, std::nullopt},
                    LayoutCase{{200, 759}, 10, 152, 128, 6, 4}, // a partial fifth slot does not count
                    LayoutCase{{200, 760}, 3, 152, 128, 0, 5},  // more room than terrains
                    LayoutCase{{200, 151}, 10, 152, 128, 10, std::nullopt})); // no whole slot

TEST(ListLayoutEmpty, LeavesGeometryAndRangeAlone) {
    // Values that a 200 x 608 layout would replace with 152 and 128, so a write made before the
    // check for an empty list would show.
    ListGeometry geometry{100, 76, 2};
    EXPECT_FALSE(layoutTerrainList(geometry, {200, 608}, 0).has_value());
    EXPECT_EQ(geometry.itemPitch, 100);
    EXPECT_EQ(geometry.thumbnailHeight, 76);
    EXPECT_EQ(geometry.visibleItemCount, 2);
}

struct PointerCase {
    // Becomes part of the test's name, where GoogleTest takes only letters, digits and
    // underscores, and it must be unique within the suite.
    const char* name;
    qreal y;
    Qt::MouseButtons buttons;
    Qt::KeyboardModifiers modifiers;
    // Index of the terrain in the top slot, which is how far the list is scrolled.
    int first;
    TerrainSelection before;
    // The expected return value. It follows the button and not the change: Control with the left
    // button acts yet leaves the selection alone.
    bool acts;
    TerrainSelection after;
};

void PrintTo(const PointerCase& c, std::ostream* os) {
    *os << c.name;
}

class PointerSelection : public testing::TestWithParam<PointerCase> {};

// Ten terrains in slots of 100 pixels.
TEST_P(PointerSelection, SelectsTheTerrainUnderThePointer) {
    const PointerCase& c = GetParam();
    const ListGeometry geometry{100, 76, 4};
    TerrainSelection selection = c.before;
    EXPECT_EQ(selectByPointer(selection, geometry, 10, c.first, c.y, c.buttons, c.modifiers), c.acts);
    EXPECT_EQ(selection.current, c.after.current);
    EXPECT_EQ(selection.extent, c.after.extent);
}

// Typed as flag sets, as the case fields are, so that a case can combine them with further
// modifiers.
constexpr Qt::MouseButtons kLeft = Qt::LeftButton;
constexpr Qt::KeyboardModifiers kNoModifiers = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;

// The index is first plus the rounded y divided by the pitch, clamped to the list. 250 scrolled by
// 3 gives 2 + 3 = 5, and 99.5 rounds to 100 and so falls in slot 1. The division truncates toward
// zero: -150 gives -1, so first 4 selects 3, not 2. Shift keeps the current terrain and sets the
// extent to the distance, 6 - 2 = 4, or 0 when the pointer is above the current one.
INSTANTIATE_TEST_SUITE_P(
    Cases, PointerSelection,
    testing::Values(
        PointerCase{"PlainSlot2", 250, kLeft, kNoModifiers, 0, {5, 3}, true, {2, 0}},
        PointerCase{"PlainScrolled", 250, kLeft, kNoModifiers, 3, {0, 0}, true, {5, 0}},
        PointerCase{"TopPixelOfSlot", 100, kLeft, kNoModifiers, 0, {0, 0}, true, {1, 0}},
        PointerCase{"RoundsUpBeforeDividing", 99.5, kLeft, kNoModifiers, 0, {0, 0}, true, {1, 0}},
        PointerCase{"RoundsDownBeforeDividing", 99.4, kLeft, kNoModifiers, 0, {5, 0}, true, {0, 0}},
        PointerCase{"RightButton", 350, Qt::RightButton, kNoModifiers, 0, {0, 0}, true, {3, 0}},
        PointerCase{"ShiftExtendsRun", 650, kLeft, kShift, 0, {2, 1}, true, {2, 4}},
        PointerCase{"ShiftAboveCurrentLeavesRunAtCurrent", 50, kLeft, kShift, 0, {4, 2}, true, {4, 0}},
        PointerCase{"ShiftWithControl", 650, kLeft, kShift | Qt::ControlModifier, 0, {2, 0}, true, {2, 4}},
        PointerCase{"ControlChangesNothing", 650, kLeft, Qt::ControlModifier, 0, {2, 1}, true, {2, 1}},
        PointerCase{"AltChangesNothing", 650, kLeft, Qt::AltModifier, 0, {2, 1}, true, {2, 1}},
        PointerCase{"BelowLastItem", 5000, kLeft, kNoModifiers, 0, {0, 0}, true, {9, 0}},
        PointerCase{"ShiftBelowLastItem", 5000, kLeft, kShift, 0, {6, 0}, true, {6, 3}},
        PointerCase{"AboveTopEdgeRunsOn", -150, kLeft, kNoModifiers, 4, {0, 0}, true, {3, 0}},
        PointerCase{"AboveTopEdgeClamped", -750, kLeft, kNoModifiers, 2, {5, 0}, true, {0, 0}},
        PointerCase{"NoButton", 250, Qt::NoButton, kNoModifiers, 0, {5, 3}, false, {5, 3}},
        PointerCase{"NoButtonWithShift", 250, Qt::NoButton, kShift, 0, {0, 0}, false, {0, 0}}),
    [](const testing::TestParamInfo<PointerCase>& info) { return std::string(info.param.name); });

// The index is reset even with no terrains, and the press still counts as acting, while a key on
// an empty list changes nothing.
TEST(PointerSelectionEmpty, PicksIndexZero) {
    TerrainSelection selection{3, 2};
    EXPECT_TRUE(selectByPointer(selection, ListGeometry{}, 0, 0, 10, kLeft, kNoModifiers));
    EXPECT_EQ(selection.current, 0);
    EXPECT_EQ(selection.extent, 0);
}

struct KeyCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    TerrainSelection before;
    // True for every handled key, even when the selection is already at its limit and does not
    // move.
    bool redraw;
    TerrainSelection after;
};

void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

class KeySelection : public testing::TestWithParam<KeyCase> {};

// Ten terrains, four visible slots.
TEST_P(KeySelection, MovesSelectionWithinTheList) {
    const KeyCase& c = GetParam();
    TerrainSelection selection = c.before;
    // The 4 visible slots are the distance of a page key, and 10 is the number of terrains.
    const ListKeyOutcome outcome = selectByKey(selection, 4, 10, c.key, c.modifiers);
    EXPECT_EQ(outcome.redraw, c.redraw);
    // Expected for ignored keys as well; only an empty list turns it off.
    EXPECT_TRUE(outcome.editModeUpdate);
    EXPECT_EQ(selection.current, c.after.current);
    EXPECT_EQ(selection.extent, c.after.extent);
}

// Plain keys move the current terrain and drop the extent: Page Up from 7 gives 3, and from 2 it
// stops at 0. Shift changes the extent instead, between 0 and the last terrain: {2, 5} with Page
// Down would reach 9 but stops at 7, because 2 + 7 is the last index. A current index past the end
// comes back to 9 with Down but stays put with Shift. The keypad flag is ignored, while Control or
// Alt makes the key an unhandled one.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeySelection,
    testing::Values(
        KeyCase{"Up", Qt::Key_Up, kNoModifiers, {5, 2}, true, {4, 0}},
        KeyCase{"UpAtFirst", Qt::Key_Up, kNoModifiers, {0, 2}, true, {0, 0}},
        KeyCase{"Down", Qt::Key_Down, kNoModifiers, {5, 2}, true, {6, 0}},
        KeyCase{"DownAtLast", Qt::Key_Down, kNoModifiers, {9, 0}, true, {9, 0}},
        KeyCase{"DownWithNoneCurrent", Qt::Key_Down, kNoModifiers, {12, 0}, true, {9, 0}},
        KeyCase{"PageUp", Qt::Key_PageUp, kNoModifiers, {7, 1}, true, {3, 0}},
        KeyCase{"PageUpClamped", Qt::Key_PageUp, kNoModifiers, {2, 1}, true, {0, 0}},
        KeyCase{"PageDown", Qt::Key_PageDown, kNoModifiers, {2, 1}, true, {6, 0}},
        KeyCase{"PageDownClamped", Qt::Key_PageDown, kNoModifiers, {8, 0}, true, {9, 0}},
        KeyCase{"ShiftUp", Qt::Key_Up, kShift, {3, 2}, true, {3, 1}},
        KeyCase{"ShiftUpClamped", Qt::Key_Up, kShift, {3, 0}, true, {3, 0}},
        KeyCase{"ShiftDown", Qt::Key_Down, kShift, {3, 2}, true, {3, 3}},
        KeyCase{"ShiftDownAtLast", Qt::Key_Down, kShift, {3, 6}, true, {3, 6}},
        KeyCase{"ShiftDownOnLastTerrain", Qt::Key_Down, kShift, {9, 0}, true, {9, 0}},
        KeyCase{"ShiftDownWithNoneCurrent", Qt::Key_Down, kShift, {11, 0}, true, {11, 0}},
        KeyCase{"ShiftPageUp", Qt::Key_PageUp, kShift, {1, 6}, true, {1, 2}},
        KeyCase{"ShiftPageUpClamped", Qt::Key_PageUp, kShift, {1, 3}, true, {1, 0}},
        KeyCase{"ShiftPageDown", Qt::Key_PageDown, kShift, {2, 1}, true, {2, 5}},
        KeyCase{"ShiftPageDownClamped", Qt::Key_PageDown, kShift, {2, 5}, true, {2, 7}},
        KeyCase{"KeypadArrow", Qt::Key_Down, Qt::KeypadModifier, {5, 2}, true, {6, 0}},
        KeyCase{"OtherKey", Qt::Key_A, kNoModifiers, {5, 2}, false, {5, 2}},
        KeyCase{"ShiftOtherKey", Qt::Key_Home, kShift, {5, 2}, false, {5, 2}},
        KeyCase{"ControlDown", Qt::Key_Down, Qt::ControlModifier, {5, 2}, false, {5, 2}},
        KeyCase{"ShiftControlDown", Qt::Key_Down, kShift | Qt::ControlModifier, {5, 2}, false, {5, 2}},
        KeyCase{"AltUp", Qt::Key_Up, Qt::AltModifier, {5, 2}, false, {5, 2}}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST(KeySelectionEmpty, DoesNothingAtAll) {
    // An index outside the empty list, which must be left as it is and not clamped.
    TerrainSelection selection{2, 1};
    const ListKeyOutcome outcome = selectByKey(selection, 4, 0, Qt::Key_Down, kNoModifiers);
    EXPECT_FALSE(outcome.redraw);
    EXPECT_FALSE(outcome.editModeUpdate);
    EXPECT_EQ(selection.current, 2);
    EXPECT_EQ(selection.extent, 1);
}

} // namespace
} // namespace kp
