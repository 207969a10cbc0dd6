/*
 * Settles what happens to each selected cell in a first pass that only reads the document, then
 * counts the tiles the result would hold, and writes only when that count fits. The decisions
 * travel as a list of CellFold, which both the counting and the writing walk. New tiles wait in
 * NewTiles until the old bank has been compacted, because their final numbers depend on how many
 * old tiles stay.
 */
#include "import_export/layer_replace.h"

#include "document/compaction.h"
#include "document/tile_finder.h"

#include <algorithm>
#include <utility>

namespace kp {

namespace {

// Keep is never put in the list: a cell left alone gets no CellFold at all.
enum class Fold : std::uint8_t { Keep, Empty, Existing, New };

struct CellFold {
    std::size_t cell = 0;
    Fold fold = Fold::Keep;
    std::int32_t tile = 0; // the existing tile, or the number of the new one
};

// Copies the block row by row. In a bottom-up document the rows are mirrored, so the block's first
// picture row lands in tile row 31 and its last in row 0.
void cutBlock(const IndexPicture& picture, int column, int row, bool topDown, Tile& block) {
    for (int k = 0; k < kTileSide; ++k) {
        // For column 1, row 2 and k = 3 in a picture 96 wide, the offset is (2 * 32 + 3) * 96 + 32
        // = 6464.
        const std::uint8_t* in =
            picture.indices.data() +
            (std::size_t(row) * kTileSide + std::size_t(k)) * std::size_t(picture.width) +
            std::size_t(column) * kTileSide;
        std::copy(in, in + kTileSide, block.data() + (topDown ? k : kTileSide - 1 - k) * kTileSide);
    }
}

// Negative references and those past the end of the bank both count as no tile.
bool isTile(const KpDocument& doc, TileRef ref) {
    return ref >= 0 && ref < doc.tileCount();
}

} // namespace

ReplaceResult replaceLayerCells(KpDocument& doc, int terrain, std::span<const std::uint8_t> selected,
                                BmpLayer layer, const CellRegion& region, const IndexPicture& picture) {
    if (terrain < 0 || terrain >= doc.terrainCount())
        return {ReplaceStatus::WrongSize, doc.tileCount()};
    const Terrain& edited = std::as_const(doc.terrains)[std::size_t(terrain)];
    const auto& cells = layer == BmpLayer::Ground ? edited.ground : edited.top;
    const bool fits = region.left >= 0 && region.top >= 0 && region.columns > 0 && region.rows > 0 &&
                      region.left + region.columns <= edited.width &&
                      region.top + region.rows <= edited.height;
    // These sizes keep every read in cutBlock inside picture.indices and every selected[cell]
    // inside the span.
    if (!fits || selected.size() != edited.cellCount() || picture.width != region.columns * kTileSide ||
        picture.height != region.rows * kTileSide ||
        picture.indices.size() != std::size_t(picture.width) * std::size_t(picture.height))
        return {ReplaceStatus::WrongSize, doc.tileCount()};

    // First decide every cell without changing anything, so a refusal leaves all as it was.
    const bool topDown = doc.bitmapInfo.topDown();
    static const Tile kBlank{};
    TileFinder finder(doc.tiles);
    std::vector<CellFold> folds;
    NewTiles added;
    Tile block;
    for (int j = 0; j < region.rows; ++j)
        for (int i = 0; i < region.columns; ++i) {
            const std::size_t cell = edited.cellIndex(region.left + i, region.top + j);
            if (!selected[cell])
                continue;
            cutBlock(picture, i, j, topDown, block);
            const TileRef ref = cells[cell];
            const bool blank = block == kBlank;
            // A cell that names an all-zero tile keeps it when the block is blank; only a cell
            // showing something else is emptied.
            if (isTile(doc, ref) ? doc.tiles[std::size_t(ref)] == block : blank)
                continue;
            if (blank) {
                folds.push_back({cell, Fold::Empty, 0});
                continue;
            }
            if (const std::int32_t equal = finder.lowestEqual(block); equal >= 0) {
                folds.push_back({cell, Fold::Existing, equal});
                continue;
            }
            folds.push_back({cell, Fold::New, added.add(block)});
        }
    if (folds.empty())
        return {ReplaceStatus::Unchanged, doc.tileCount()};

    // The old tiles that stay: those any cell still names once the replaced cells are settled.
    std::vector<TileRef> after(cells.begin(), cells.end());
    // A New cell counts as empty here because its tile is counted through added.size().
    for (const CellFold& f : folds)
        after[f.cell] = f.fold == Fold::Existing ? TileRef(f.tile) : kNoTile;
    std::vector<bool> used(doc.tiles.size(), false);
    for (std::size_t t = 0; t < doc.terrains.size(); ++t) {
        const Terrain& other = std::as_const(doc.terrains)[t];
        for (const auto* refs : {&other.ground, &other.top}) {
            // The edited layer is skipped by address, since its old references would keep tiles
            // alive that the replaced cells give up; after stands in for it.
            if (std::size_t(terrain) == t && refs == &cells)
                continue;
            for (const TileRef ref : *refs)
                if (isTile(doc, ref))
                    used[std::size_t(ref)] = true;
        }
    }
    for (const TileRef ref : after)
        if (isTile(doc, ref))
            used[std::size_t(ref)] = true;
    // With 500 old tiles of which 3 lose their last cell, and 5 new ones, this gives 497 + 5 =
    // 502.
    const int needed = int(std::count(used.begin(), used.end(), true) + std::ptrdiff_t(added.size()));
    if (needed > kMaxTileCount)
        return {ReplaceStatus::TooManyTiles, needed};

    // New tiles follow every kept old tile, which is where appending them and compacting afterwards would
    // put them; compacting first keeps every index within a TileRef.
    Terrain& target = doc.terrains[std::size_t(terrain)];
    auto& out = layer == BmpLayer::Ground ? target.ground : target.top;
    // Existing cells get their old numbers before compaction, so that they are renumbered along
    // with all the others. New cells let go of their old tiles here, so those can be dropped.
    for (const CellFold& f : folds)
        out[f.cell] = f.fold == Fold::Existing ? TileRef(f.tile) : kNoTile;
    compactTileBank(doc.tiles, doc.terrains);
    // Read after compaction and before the append: with 497 tiles kept, new tile 2 becomes tile
    // 499.
    const std::int32_t first = doc.tileCount();
    doc.tiles.append(added.tiles());
    for (const CellFold& f : folds)
        if (f.fold == Fold::New)
            out[f.cell] = TileRef(first + f.tile);
    return {ReplaceStatus::Replaced, needed};
}

} // namespace kp
