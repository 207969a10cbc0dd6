#pragma once

#include "document/kp_document.h"

#include <cstdint>
#include <vector>

namespace kp {

// Element t is the attribute tile t has most often over the cells of every terrain that name it in the
// given layer (ground unless told), the lowest value among equally common ones, or -1 when no such cell
// names it. Linear in tiles plus cells.
std::vector<std::int16_t> mostCommonAttributes(const KpDocument& doc,
                                               SharedVector<TileRef> Terrain::*layer = &Terrain::ground);

// The cells of terrain whose attribute differs from the most common attribute of their ground tile (as
// mostCommonAttributes gives it for the ground layer), in cell order. Cells without a ground tile, or with
// one the table knows nothing of, are never odd.
std::vector<std::size_t> oddAttributeCells(const Terrain& terrain, const std::vector<std::int16_t>& common);

} // namespace kp
