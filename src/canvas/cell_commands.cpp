/*
 * Edits or copies the selected cells of a terrain. Deleting and layer swapping share one walk over
 * the mask's flags, whose flat numbers index the tile layers directly. Copying walks a rectangle
 * instead, because source and result number their cells differently once their widths differ.
 */
#include "canvas/cell_commands.h"

#include <utility>

namespace kp {

namespace {

// Calls change(n) for every selected cell n, rows first; true when there was one.
template <typename Change>
bool forSelected(const Terrain& terrain, const SelectionMask& mask, Change change) {
    // Both checks come before the first change, because n goes into the terrain's layers without a
    // bounds check.
    if (!mask.fits(terrain) || !terrain.isWellFormed())
        return false;
    bool any = false;
    const auto flags = mask.flags();
    for (std::size_t n = 0; n < flags.size(); ++n) {
        if (!flags[n])
            continue;
        change(n);
        any = true;
    }
    return any;
}

} // namespace

bool deleteSelectedCells(Terrain& terrain, const SelectionMask& mask) {
    return forSelected(terrain, mask, [&terrain](std::size_t n) {
        terrain.ground[n] = kNoTile;
        terrain.top[n] = kNoTile;
    });
}

bool exchangeSelectedLayers(Terrain& terrain, const SelectionMask& mask) {
    return forSelected(terrain, mask,
                       [&terrain](std::size_t n) { std::swap(terrain.ground[n], terrain.top[n]); });
}

std::optional<Terrain> terrainFromSelection(const Terrain& source, const SelectionMask& mask,
                                            bool clipBorder) {
    if (!mask.fits(source) || !source.isWellFormed())
        return std::nullopt;
    const std::optional<CellRect> box = mask.boundingRect();
    if (!box)
        return std::nullopt;
    // The edges are inclusive, so an unclipped 10 by 8 source gives 0, 0, 9, 7.
    const CellRect region = clipBorder ? *box : CellRect{0, 0, source.width - 1, source.height - 1};
    Terrain result = Terrain::blank(region.columns(), region.rows());
    for (int r = 0; r < region.rows(); ++r)
        for (int c = 0; c < region.columns(); ++c) {
            const int column = region.left + c;
            const int row = region.top + r;
            // Skipped cells stay as Terrain::blank made them, including gaps inside the bounding
            // rectangle.
            if (!mask.selected(column, row))
                continue;
            // With region.left 3 and region.top 2, result cell (0, 0) is read from source cell (3,
            // 2).
            const std::size_t from = source.cellIndex(column, row);
            const std::size_t to = result.cellIndex(c, r);
            result.ground[to] = source.ground[from];
            result.top[to] = source.top[from];
            result.attributes[to] = source.attributes[from];
        }
    return result;
}

} // namespace kp
