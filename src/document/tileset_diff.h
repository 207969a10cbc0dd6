#pragma once

#include "document/kp_document.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kp {

struct CellAt {
    int column;
    int row;
    friend bool operator==(const CellAt&, const CellAt&) = default;
};

// One terrain that differs between two tilesets: added (no old index), removed (no new index), moved,
// resized, or with cells that show something else.
struct TerrainChange {
    int oldIndex = -1;
    int newIndex = -1;
    bool moved = false;
    int oldWidth = 0, oldHeight = 0, newWidth = 0, newHeight = 0;
    // Filled only when both sides have the same size.
    std::vector<CellAt> ground, top, attributes;

    bool resized() const {
        return oldIndex >= 0 && newIndex >= 0 && (oldWidth != newWidth || oldHeight != newHeight);
    }
};

// What differs between two tilesets as a user sees them: palette entries (reserved bytes included), the
// terrain type (as the editor settles it), and the terrains, matched by content. How the tiles are
// numbered and stored, repeats and unused tiles, and the file layout play no part.
struct TilesetDiff {
    std::vector<int> palette;
    std::optional<std::pair<std::int32_t, std::int32_t>> terrainType;
    // Removed terrains first, by old index, then the rest by new index.
    std::vector<TerrainChange> terrains;

    bool same() const { return palette.empty() && !terrainType && terrains.empty(); }
};

TilesetDiff diffTilesets(const KpDocument& before, const KpDocument& after);

// The diff as lines of text, one per change, and as one JSON object (each ends with a newline).
std::string diffText(const TilesetDiff& diff);
std::string diffJson(const TilesetDiff& diff);

// The name of a terrain-type word as the editor shows it, once settled.
const char* terrainTypeName(std::int32_t word);

} // namespace kp
