#pragma once

// Flipping and turning tiles, cells and whole terrains. Plain functions over the document: the editor's
// block mode, the floating paste and kptool all go through these.

#include "document/kp_document.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace kp {

enum class CellTransform {
    FlipHorizontal,         // left and right change places
    FlipVertical,           // top and bottom change places
    RotateClockwise,        // a quarter turn clockwise
    RotateCounterClockwise, // a quarter turn counter-clockwise
    Rotate180,              // a half turn
};

// kptool's names: flip-h, flip-v, rotate-cw, rotate-ccw, rotate-180.
std::optional<CellTransform> cellTransformNamed(std::string_view name);
std::string_view cellTransformName(CellTransform transform);

// True when the transform turns a quarter, so that width and height change places.
constexpr bool swapsSides(CellTransform t) {
    return t == CellTransform::RotateClockwise || t == CellTransform::RotateCounterClockwise;
}

struct GridPoint {
    int column = 0;
    int row = 0;
    friend bool operator==(const GridPoint&, const GridPoint&) = default;
};

// The position in a grid of width x height that lands on position at of the transformed grid.
GridPoint transformSource(GridPoint at, int width, int height, CellTransform transform);

// The tile's picture transformed. topDown says whether stored row 0 is the picture's top row (the
// document's bitmap-info height is negative), so that "clockwise" is as the picture is seen.
Tile transformTile(const Tile& tile, CellTransform transform, bool topDown);

// The terrain's cells moved where the transform takes them, each keeping its tiles and attribute as
// they are (the tiles' pictures are not turned).
Terrain transformCells(const Terrain& terrain, CellTransform transform);

enum class TransformStatus {
    Done,
    NoTerrain,    // the index names no terrain
    TooManyTiles, // the result would need more than kMaxTileCount tiles; nothing changed
};

struct TransformResult {
    TransformStatus status = TransformStatus::NoTerrain;
    int tilesNeeded = 0; // tiles the document holds afterwards, or would have held
};

// Transforms a whole terrain: its cells move as transformCells moves them, and every tile a cell names
// is replaced by its transformed picture: the lowest-numbered equal tile of the bank when there is one,
// else a new tile appended, in the order the transformed cells are visited (rows from the top, left to
// right, ground before top). Tiles no cell names any more are then dropped as Apply drops them. Empty
// cells stay empty and attributes move with their cells. Sets the modified flag when done.
TransformResult transformTerrain(KpDocument& doc, int terrain, CellTransform transform);

} // namespace kp
