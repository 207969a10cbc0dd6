#pragma once

// Cells as text, so a test can state a whole layer or selection in one string: a character or number
// per cell, the rows joined by '/'.

#include "document/selection_mask.h"
#include "document/terrain.h"

#include <optional>
#include <string>

namespace kptest {

template <class CellText> std::string cellRows(int width, int height, CellText cellText) {
    std::string out;
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c)
            out += cellText(c, r);
        out += r + 1 < height ? "/" : "";
    }
    return out;
}

// '#' for a selected cell, '.' for another; "none" without a mask.
inline std::string maskRows(const std::optional<kp::SelectionMask>& mask) {
    if (!mask)
        return "none";
    return cellRows(mask->maxColumn() + 1, mask->maxRow() + 1,
                    [&](int c, int r) { return std::string(1, mask->selected(c, r) ? '#' : '.'); });
}

inline std::string attributeRows(const kp::Terrain& t) {
    return cellRows(t.width, t.height,
                    [&](int c, int r) { return std::to_string(t.attributes[t.cellIndex(c, r)]); });
}

// The tile numbers of the ground layer, '.' for no tile.
inline std::string groundRows(const kp::Terrain& t) {
    return cellRows(t.width, t.height, [&](int c, int r) {
        const kp::TileRef tile = t.ground[t.cellIndex(c, r)];
        return tile < 0 ? std::string(".") : std::to_string(tile);
    });
}

} // namespace kptest
