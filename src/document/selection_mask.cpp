#include "document/selection_mask.h"

#include "document/terrain.h"

#include <algorithm>

namespace kp {

bool SelectionMask::fits(const Terrain& terrain) const {
    return m_columns == terrain.width && m_rows == terrain.height;
}

std::optional<CellRect> SelectionMask::boundingRect() const {
    std::optional<CellRect> box;
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < m_columns; ++c) {
            if (!m_flags[index(c, r)])
                continue;
            if (!box) {
                box = CellRect{c, r, c, r};
                continue;
            }
            box->left = std::min(box->left, c);
            box->right = std::max(box->right, c);
            box->bottom = r;
        }
    return box;
}

} // namespace kp
