#pragma once

#include "document/selection_mask.h"
#include "document/tile_choice.h"
#include "tile_bank/tile_uses.h"

#include <random>
#include <vector>

namespace kp {

// The Tiles window's commands on cells, as plain functions over a terrain. A mask must be the terrain's
// size (block mode keeps it so); with any other mask nothing changes.

// Every selected cell gets tile in the layer. True when a selected cell was visited.
bool fillSelectedCells(Terrain& terrain, const SelectionMask& mask, TileLayer layer, TileRef tile);

// Marks every cell whose layer names tile; without add, every other cell is unmarked first. Returns how
// many cells name it.
int selectTileUses(const Terrain& terrain, TileLayer layer, TileRef tile, SelectionMask& mask, bool add);

// The first terrain, in list order, that names tile in the layer; -1 when none does.
int firstTerrainUsing(const KpDocument& doc, TileLayer layer, TileRef tile);

// Painting cells with a tile by dragging over them: from the press to the release, every cell the pointer
// passes gets the tile in the layer with the left button alone, and no tile with any other button state.
// Cells are taken as the pointer's cell, unclamped; positions beside the terrain paint nothing. Between
// two positions every cell on the straight way is painted, so a fast drag leaves no gaps.
class TilePaintStroke {
public:
    // Starts a stroke at the pointer's cell; tile may be kNoTile, and then the left button paints nothing.
    void press(int column, int row, TileLayer layer, TileRef tile);
    // For this stroke, after press: the left button paints each cell with one of the choice's tiles,
    // picked with generator, once a stroke, so moving about within a cell does not pick again.
    void paintWithVariety(WeightedTileChoice choice, std::mt19937& generator);
    // For this stroke, after press: a cell the left button paints with tile t also gets attribute
    // common[t], where that is 0 or more (a tile used nowhere leaves the attribute alone).
    void setAttributesFrom(std::vector<std::int16_t> common);
    // Paints the way from the last cell to this one. True when a cell changed.
    bool drag(Terrain& terrain, int column, int row, int buttons);
    void release() { m_active = false; }
    bool active() const { return m_active; }

private:
    bool paintCell(Terrain& terrain, int column, int row, TileRef value);

    bool m_active = false;
    TileLayer m_layer = TileLayer::Ground;
    TileRef m_tile = kNoTile;
    int m_column = 0;
    int m_row = 0;
    WeightedTileChoice m_variety;
    std::mt19937* m_generator = nullptr;
    std::vector<bool> m_painted; // with variety: the cells this stroke has painted
    std::vector<std::int16_t> m_attributes;
};

} // namespace kp
