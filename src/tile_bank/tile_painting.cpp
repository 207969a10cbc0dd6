/*
 * Changes and searches the tile references in a terrain's ground or top layer. The free functions
 * fill a selection, select a tile's uses and find a terrain that uses a tile. TilePaintStroke
 * keeps the state of one pointer stroke: press resets it, paintWithVariety and setAttributesFrom
 * may then add to it, and each drag paints from the last cell to the new one through paintCell.
 */
#include "tile_bank/tile_painting.h"

#include "tile_painter/straight_line.h"

#include <utility>

namespace kp {

namespace {

constexpr int kLeftAlone = 1; // the canvas's button state of the left button alone

SharedVector<TileRef>& layerOf(Terrain& terrain, TileLayer layer) {
    return layer == TileLayer::Ground ? terrain.ground : terrain.top;
}

const SharedVector<TileRef>& layerOf(const Terrain& terrain, TileLayer layer) {
    return layer == TileLayer::Ground ? terrain.ground : terrain.top;
}

} // namespace

// The result says whether any cell was selected, not whether one changed: filling cells that
// already hold the tile still returns true.
bool fillSelectedCells(Terrain& terrain, const SelectionMask& mask, TileLayer layer, TileRef tile) {
    if (!mask.fits(terrain))
        return false;
    const auto flags = mask.flags();
    bool visited = false;
    for (std::size_t n = 0; n < flags.size(); ++n) {
        if (!flags[n])
            continue;
        visited = true;
        // Written only where it differs, so a layer shared with the history is copied only for a change.
        if (std::as_const(layerOf(terrain, layer))[n] != tile)
            layerOf(terrain, layer)[n] = tile;
    }
    return visited;
}

// With add the uses join the selection, otherwise they replace it. The count includes cells that
// were already selected, and a mask that does not fit the terrain is left as it was.
int selectTileUses(const Terrain& terrain, TileLayer layer, TileRef tile, SelectionMask& mask, bool add) {
    if (!mask.fits(terrain))
        return 0;
    if (!add)
        mask.clear();
    const auto& cells = layerOf(terrain, layer);
    int found = 0;
    for (int row = 0; row < terrain.height; ++row)
        for (int column = 0; column < terrain.width; ++column)
            if (cells[terrain.cellIndex(column, row)] == tile) {
                mask.set(column, row, true);
                ++found;
            }
    return found;
}

int firstTerrainUsing(const KpDocument& doc, TileLayer layer, TileRef tile) {
    for (std::size_t t = 0; t < doc.terrains.size(); ++t)
        for (const TileRef ref : layerOf(doc.terrains[t], layer))
            if (ref == tile)
                return int(t);
    return -1;
}

void TilePaintStroke::press(int column, int row, TileLayer layer, TileRef tile) {
    m_active = true;
    m_layer = layer;
    m_tile = tile;
    m_column = column;
    m_row = row;
    m_variety = {};
    m_generator = nullptr;
    m_painted.clear();
    m_attributes.clear();
}

// The generator is kept by pointer, so it must outlive its use in the stroke.
void TilePaintStroke::paintWithVariety(WeightedTileChoice choice, std::mt19937& generator) {
    m_variety = std::move(choice);
    m_generator = &generator;
    // With no single tile chosen, the first of the variety stands in so that drag's test of m_tile
    // lets the stroke paint; paintCell still picks a tile for each cell.
    if (m_tile < 0 && !m_variety.empty())
        m_tile = m_variety.tiles().front();
}

void TilePaintStroke::setAttributesFrom(std::vector<std::int16_t> common) {
    m_attributes = std::move(common);
}

bool TilePaintStroke::drag(Terrain& terrain, int column, int row, int buttons) {
    if (!m_active)
        return false;
    // The left button alone paints the tile; any other button state writes kNoTile, which empties
    // the cell.
    const TileRef value = buttons == kLeftAlone ? m_tile : kNoTile;
    bool changed = false;
    if (buttons != kLeftAlone || m_tile >= 0) {
        // Every cell of the straight way from the last cell to this one, so a fast drag leaves no gaps.
        forEachPointOnLine(m_column, m_row, column, row,
                           [&](int c, int r) { changed |= paintCell(terrain, c, r, value); });
    }
    // The position moves on even when nothing was painted, so the next line starts from here.
    m_column = column;
    m_row = row;
    return changed;
}

bool TilePaintStroke::paintCell(Terrain& terrain, int column, int row, TileRef value) {
    // Cells outside the terrain are skipped one by one, so a stroke may leave it and come back.
    if (column < 0 || row < 0 || column >= terrain.width || row >= terrain.height)
        return false;
    const std::size_t n = terrain.cellIndex(column, row);
    // A cell gets its random tile once a stroke. Without m_painted, crossing it again, or starting
    // the next line on the cell where the last one ended, would pick another tile.
    if (value >= 0 && m_generator && !m_variety.empty()) {
        if (m_painted.size() != terrain.cellCount())
            m_painted.assign(terrain.cellCount(), false);
        if (m_painted[n])
            return false;
        m_painted[n] = true;
        value = TileRef(m_variety.pick(*m_generator));
    }
    bool changed = false;
    // A tile beyond the list, or with a negative entry, leaves the cell's attribute alone.
    if (value >= 0 && std::size_t(value) < m_attributes.size() && m_attributes[std::size_t(value)] >= 0) {
        const auto attribute = std::uint8_t(m_attributes[std::size_t(value)]);
        if (std::as_const(terrain.attributes)[n] != attribute) {
            terrain.attributes[n] = attribute;
            changed = true;
        }
    }
    // The tile may already be right while the attribute was not, so the result still reports that
    // change.
    if (std::as_const(layerOf(terrain, m_layer))[n] == value)
        return changed;
    layerOf(terrain, m_layer)[n] = value;
    return true;
}

} // namespace kp
