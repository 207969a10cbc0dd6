/*
 * Checks three separate pieces of attribute editing: turning a pointer position or arrow key into
 * a value, laying out the scrolling strip, and painting a single terrain cell. Values run from 0
 * to 35, and input beyond either end is clamped rather than rejected. Each check calls free
 * functions directly, so no widget or event loop is involved.
 */
#include "canvas/attribute_editing.h"
#include "canvas/mouse_dispatch.h"
#include "document/terrain.h"

#include <gtest/gtest.h>

namespace kp {
namespace {

TEST(AttributeEditing, PickingByPointerAndKeysStaysWithinTheIcons) {
    // The pair around 31.5 pins rounding to a whole pixel before dividing by the 32-pixel icon
    // width: 31.4 gives 0, 31.6 gives 1.
    const std::pair<double, int> pointer[] = {{100, 3}, {0, 0},     {31.4, 0}, {31.6, 1},
                                              {-40, 0}, {1151, 35}, {5000, 35}};
    for (auto [x, value] : pointer)
        EXPECT_EQ(attributeAt(x), value) << x;
    EXPECT_EQ(attributeAfterKey(0, Qt::Key_Left), 0);
    EXPECT_EQ(attributeAfterKey(35, Qt::Key_Right), 35);
    EXPECT_EQ(attributeAfterKey(7, Qt::Key_Left), 6);
    EXPECT_EQ(attributeAfterKey(7, Qt::Key_Right), 8);
    EXPECT_EQ(attributeAfterKey(7, Qt::Key_Up), 7);
}

TEST(AttributeEditing, StripLayoutKeepsThePageStepWhenEverythingFits) {
    const AttributeStripLayout narrow = layoutAttributeStrip(QSize(486, 49));
    EXPECT_EQ(narrow.bar, QRect(0, 32, 486, 17));
    EXPECT_EQ(narrow.maximum, 1152 - 486);
    EXPECT_EQ(narrow.pageStep, 486);
    // The strip is exactly as wide as its content here, so there is no scroll range and the page
    // step stays unset.
    const AttributeStripLayout wide = layoutAttributeStrip(QSize(1152, 49));
    EXPECT_EQ(wide.maximum, 0);
    EXPECT_FALSE(wide.pageStep);
}

TEST(AttributeEditing, PaintingSetsTheChosenValueWithLeftAloneAndClearsOtherwise) {
    struct Case {
        QPoint cell;
        int buttons;
        int chosen;
        // Row times 4 plus column: (1, 1) is 5, and (9, 9) clamps to (3, 2), which is 11.
        std::size_t index; // of the cell that changes
        int value;
    };
    const Case cases[] = {
        {{1, 1}, kLeftButton, 7, 5, 7},
        {{1, 1}, kRightButton, 7, 5, 0},
        {{1, 1}, kLeftButton + kRightButton, 7, 5, 0},
        {{1, 1}, kMiddleButton, 7, 5, 0},
        {{1, 1}, kLeftButton, 0, 5, 0},
        {{9, 9}, kLeftButton, 4, 11, 4},  // past the last column and row
        {{-3, -1}, kLeftButton, 4, 0, 4}, // before the first
    };
    for (const Case& c : cases) {
        Terrain t = Terrain::blank(4, 3);
        // 9 differs from 0 and from both painted values, so untouched cells stand out.
        std::fill(t.attributes.begin(), t.attributes.end(), std::uint8_t(9));
        paintAttribute(t, c.cell, c.buttons, c.chosen);
        for (std::size_t n = 0; n < t.cellCount(); ++n)
            EXPECT_EQ(t.attributes[n], n == c.index ? c.value : 9)
                << c.cell.x() << "," << c.cell.y() << " " << n;
    }
}

} // namespace
} // namespace kp
