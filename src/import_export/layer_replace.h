#pragma once

#include "import_export/bmp_export.h"
#include "document/kp_document.h"

#include <cstdint>
#include <span>
#include <vector>

namespace kp {

// A picture as palette indices: height rows of width indices, top row first.
struct IndexPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> indices;
};

enum class ReplaceStatus {
    Replaced,     // at least one cell changed
    Unchanged,    // every block equals what its cell shows already
    WrongSize,    // the picture is not the region's size in pixels
    TooManyTiles, // the result would hold more than kMaxTileCount tiles; nothing changed
};

struct ReplaceResult {
    ReplaceStatus status = ReplaceStatus::Unchanged;
    int tilesNeeded = 0; // tiles the document holds afterwards (or would have held, when refused)
};

// Brings an edited layer export back: picture pixel (x, y) lies over cell (region.left + x / 32,
// region.top + y / 32). Each selected cell of the region takes its 32 x 32 block of indices, stored in
// the document's row order. A block equal to the cell's tile, or all index 0 on a cell without a tile,
// leaves the cell alone; any other block of nothing but index 0 empties the cell's layer; any other block
// names the lowest-numbered tile equal to it byte for byte, or a new tile appended after the others in
// cell order. Tiles that no cell names afterwards are dropped as Apply drops them. Cells that are not
// selected, and the document on any status but Replaced, are left as they were. selected holds one flag
// per cell of the terrain, row by row.
ReplaceResult replaceLayerCells(KpDocument& doc, int terrain, std::span<const std::uint8_t> selected,
                                BmpLayer layer, const CellRegion& region, const IndexPicture& picture);

} // namespace kp
