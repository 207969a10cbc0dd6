/*
 * Builds a flipped or turned copy in one pass over the output grid: each output cell is fetched
 * from its source cell, and its ground and top references are swapped for new tile numbers, the
 * tile's picture being transformed the first time a cell names it.
 */
#include "clipboard/clip_transform.h"

namespace kp {

CellClip transformClip(const CellClip& clip, CellTransform transform) {
    CellClip out;
    out.width = swapsSides(transform) ? clip.height : clip.width;
    out.height = swapsSides(transform) ? clip.width : clip.height;
    out.palette = clip.palette;
    out.cells.reserve(clip.cells.size());
    // Old tile number to new, -1 until a cell names the tile. Cells naming 5, 2, 5 become 0, 1, 0
    // with two tiles kept; a tile that no cell names is left out.
    std::vector<std::int32_t> renumbered(clip.tiles.size(), -1);
    const auto take = [&](std::int32_t ref) -> std::int32_t {
        if (ref < 0)
            return -1;
        std::int32_t& to = renumbered[std::size_t(ref)];
        if (to < 0) {
            to = std::int32_t(out.tiles.size());
            out.tiles.push_back(transformTile(clip.tiles[std::size_t(ref)], transform, true));
        }
        return to;
    };
    for (int row = 0; row < out.height; ++row)
        for (int column = 0; column < out.width; ++column) {
            const GridPoint from = transformSource({column, row}, clip.width, clip.height, transform);
            CellClip::Cell cell = clip.at(from.column, from.row);
            cell.ground = take(cell.ground);
            cell.top = take(cell.top);
            out.cells.push_back(cell);
        }
    return out;
}

} // namespace kp
