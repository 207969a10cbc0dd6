#pragma once

#include "document/selection_mask.h"
#include "document/terrain.h"

#include <optional>

namespace kp {

// The commands on the selected cells of a terrain. The mask must be the terrain's size (block mode
// keeps it so); a mask of any other size is left alone and nothing changes.

// Both tile layers of every selected cell become empty. True when a selected cell was visited.
bool deleteSelectedCells(Terrain& terrain, const SelectionMask& mask);
// The ground and top tiles of every selected cell swap places. True when a selected cell was visited.
bool exchangeSelectedLayers(Terrain& terrain, const SelectionMask& mask);

// A new terrain holding the selected cells (tiles shared, nothing copied from the bank) and empty
// cells elsewhere: cut down to the selection's bounding rectangle, or the source's full size. Empty
// when no cell is selected.
std::optional<Terrain> terrainFromSelection(const Terrain& source, const SelectionMask& mask,
                                            bool clipBorder);

} // namespace kp
