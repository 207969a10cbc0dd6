/*
 * Checks whether a selection matches a terrain's size and finds the smallest rectangle around its
 * selected cells.
 */
#include "document/selection_mask.h"

#include "document/terrain.h"

#include <algorithm>
#include <iterator>

namespace kp {

bool SelectionMask::fits(const Terrain& terrain) const {
    return m_columns == terrain.width && m_rows == terrain.height;
}

// Gives no value when nothing is selected; the edges are inclusive.
std::optional<CellRect> SelectionMask::boundingRect() const {
    std::optional<CellRect> box;
    const auto on = [](std::uint8_t flag) { return flag != 0; };
    for (int r = 0; r < m_rows; ++r) {
        // Each row is searched from both ends, so a full row costs two looks.
        const auto row = m_flags.begin() + std::ptrdiff_t(index(0, r));
        const auto end = row + m_columns;
        const auto first = std::find_if(row, end, on);
        if (first == end)
            continue;
        // Cannot fail, as first is set. base() lies one past the cell found: flags 0 1 1 0 give
        // base 3, so right is 2.
        const auto last = std::find_if(std::make_reverse_iterator(end), std::make_reverse_iterator(first), on);
        const int left = int(first - row);
        const int right = int(last.base() - row) - 1;
        if (!box)
            box = CellRect{left, r, right, r};
        box->left = std::min(box->left, left);
        box->right = std::max(box->right, right);
        // Rows are visited downwards, so top stays at the first row found.
        box->bottom = r;
    }
    return box;
}

} // namespace kp
