/*
 * Checks how a position on the 16 x 16 palette grid, with cells 4 pixels wide, becomes an entry
 * and back, and which mouse buttons pick a colour.
 */
#include "pixel_edit/colour_selection.h"

#include <gtest/gtest.h>

namespace kp {
namespace {

TEST(ColourSelection, GridPixelsPickTheirCellAndClampAtTheEdges) {
    // (10, 6) is column 2, row 1, hence 16 + 2 = 18. Outside points clamp on each axis separately:
    // (-3, 70) gives column 0, row 15, entry 240. The position 3.6 rounds to 4 first, so it falls
    // in cell 1.
    const struct {
        QPointF pos;
        int entry;
    } cases[] = {
        {{3, 0}, 0},     {{4, 0}, 1},       {{63, 0}, 15},  {{0, 4}, 16},    {{10, 6}, 18},
        {{63, 63}, 255}, {{500, 900}, 255}, {{-30, -2}, 0}, {{-3, 70}, 240}, {{3.6, 0}, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(paletteGridEntry(c.pos), c.entry) << c.pos.x() << "," << c.pos.y();
    EXPECT_EQ(paletteGridCell(255), QPoint(60, 60));
    EXPECT_EQ(paletteGridCell(18), QPoint(8, 4));
}

TEST(ColourSelection, OnlyALoneLeftOrRightButtonPicks) {
    EXPECT_EQ(pickTarget(1), PickTarget::Draw);
    EXPECT_EQ(pickTarget(2), PickTarget::Secondary);
    // Any other combination, including both buttons together (3), picks nothing.
    for (const int buttons : {0, 3, 4, 5, 6, 7})
        EXPECT_EQ(pickTarget(buttons), PickTarget::None) << buttons;
}

} // namespace
} // namespace kp
