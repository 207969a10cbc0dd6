#pragma once

// Changing a terrain's size, keeping its cells in place relative to one of nine anchors (the 3 x 3 grid
// of the corners, the middles of the sides and the centre).

#include "document/kp_document.h"

#include <optional>
#include <string_view>

namespace kp {

enum class ResizeAnchor { NorthWest, North, NorthEast, West, Centre, East, SouthWest, South, SouthEast };

// kptool's names: nw, n, ne, w, c, e, sw, s, se.
std::optional<ResizeAnchor> resizeAnchorNamed(std::string_view name);

// Where the old cells start along one axis: at 0 on the west (north) side, at newSize - oldSize on the
// east (south) side, in the middle at (newSize - oldSize) / 2 rounded toward zero. side is 0, 1 or 2
// from west (north) to east (south).
int anchorOffset(int oldSize, int newSize, int side);

// What the size dialog asks for.
struct TerrainSize {
    int width = 1;
    int height = 1;
    ResizeAnchor anchor = ResizeAnchor::NorthWest;
    friend bool operator==(const TerrainSize&, const TerrainSize&) = default;
};

// The terrain at the new size (1 ... kMaxTerrainSide each way): cells keep their place relative to the
// anchor, new cells are empty with attribute 0, cells past the new edges go.
Terrain resizedTerrain(const Terrain& terrain, int width, int height, ResizeAnchor anchor);

// Resizes a terrain of the document as one edit and drops the tiles no cell names any more, as Apply
// does. False, with nothing changed, when the index names no terrain, a side is out of range or the
// size is the terrain's own. Sets the modified flag when it resized.
bool resizeTerrain(KpDocument& doc, int terrain, const TerrainSize& size);

} // namespace kp
