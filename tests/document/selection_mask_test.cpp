/*
 * Selects a few cells in a small mask and compares its bounding rectangle with the one a table
 * gives, down to the empty selection, which has no rectangle.
 */
#include "document/selection_mask.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

namespace {

struct BoundingCase {
    const char* name;
    std::vector<std::pair<int, int>> cells; // (column, row) selected in a 5 x 4 mask
    // First column, first row, last column, last row, both ends included: cell (2, 1) alone gives
    // 2, 1, 2, 1.
    std::optional<kp::CellRect> box;
};

TEST(SelectionMaskBoundingRect, EnclosesEverySelectedCell) {
    const std::vector<BoundingCase> cases{
        {"nothing", {}, std::nullopt},
        {"one cell", {{2, 1}}, kp::CellRect{2, 1, 2, 1}},
        {"corners", {{0, 0}, {4, 3}}, kp::CellRect{0, 0, 4, 3}},
        {"rows apart, wider below", {{3, 0}, {1, 2}, {4, 2}}, kp::CellRect{1, 0, 4, 2}},
        {"right end above, left end below", {{4, 1}, {0, 3}}, kp::CellRect{0, 1, 4, 3}},
        {"last row only", {{1, 3}, {2, 3}}, kp::CellRect{1, 3, 2, 3}},
    };
    for (const BoundingCase& c : cases) {
        kp::SelectionMask mask(5, 4);
        for (const auto& [column, row] : c.cells)
            mask.set(column, row, true);
        EXPECT_EQ(mask.boundingRect(), c.box) << c.name;
    }
}

} // namespace
