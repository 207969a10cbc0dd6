#pragma once

// Flipping and turning a copy of cells, for a paste that floats before it is placed. Standard library
// only, as the copy's layout is.

#include "clipboard/cell_clip.h"
#include "document/terrain_transform.h"

namespace kp {

// The copy with its cells moved as transformCells moves a terrain's (selection flags and attributes go
// with them) and every tile's picture transformed (the copy's tiles are top row first). The tiles are
// numbered in the order the transformed cells first name them, as a copy of those cells would number
// them. The copy must be well formed.
CellClip transformClip(const CellClip& clip, CellTransform transform);

} // namespace kp
