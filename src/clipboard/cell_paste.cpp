/*
 * Puts copied cells into a document and converts between copies and pictures. pasteCells gathers
 * the cells that land inside, translates the copied tiles to the document's palette and row order,
 * matches them against the bank, and writes the cells in two passes around compaction on a working
 * copy. pasteAsNewTerrain appends a blank terrain to its own copy and pastes there. clipPicture
 * turns a clip into an image, and clipFromPicture an image into a clip.
 */
#include "clipboard/cell_paste.h"

#include "document/compaction.h"
#include "document/tile_hash.h"
#include "palettes/dither.h"

#include <algorithm>

namespace kp {

namespace {

// Stored row order and top-first order differ only by turning the rows over.
Tile flipped(const Tile& tile) {
    Tile out;
    for (int row = 0; row < kTileSide; ++row)
        std::copy_n(tile.data() + row * kTileSide, kTileSide, out.data() + (kTileSide - 1 - row) * kTileSide);
    return out;
}

QRgb opaque(const PaletteEntry& e) {
    return qRgb(e.red, e.green, e.blue);
}

// The copy's tiles in the document's palette and row order.
std::vector<Tile> documentTiles(const CellClip& clip, const KpDocument& doc) {
    std::vector<Tile> tiles = clip.tiles;
    if (clip.palette != doc.palette()) {
        // Dither gives one colour one entry wherever it stands, so a table per copied index does.
        DitherCache cache;
        std::array<std::uint8_t, 256> map{};
        for (int i = 0; i < 256; ++i) {
            PaletteEntry colour = clip.palette[std::size_t(i)];
            colour.reserved = 0;
            map[std::size_t(i)] = std::uint8_t(Dither(0, 0, colour, doc.palette(), cache));
        }
        for (Tile& tile : tiles)
            for (std::uint8_t& px : tile)
                px = map[px];
    }
    // Clip tiles are top row first; a bottom-up document needs them turned over before they can
    // equal its stored tiles.
    if (!doc.bitmapInfo.topDown())
        for (Tile& tile : tiles)
            tile = flipped(tile);
    return tiles;
}

} // namespace

// The document changes only by the move near the end, so a return before it leaves doc untouched.
PasteResult pasteCells(KpDocument& doc, int terrainIndex, const CellClip& clip, QPoint at) {
    PasteResult result;
    if (terrainIndex < 0 || terrainIndex >= doc.terrainCount() || !clip.isWellFormed())
        return result;
    result.terrain = terrainIndex;

    // The cells that land inside, and the copied tiles they name, in the order they are met.
    struct Landing {
        std::size_t target;
        const CellClip::Cell* cell;
    };
    const Terrain& before = doc.terrains[std::size_t(terrainIndex)];
    std::vector<Landing> landings;
    std::vector<std::int32_t> firstUse; // copied tiles in order of first use
    std::vector<bool> used(clip.tiles.size(), false);
    // Sized like the terrain, it serves both as the bounds test and as the record of which cells
    // were written.
    SelectionMask placed(before.width, before.height);
    for (int row = 0; row < clip.height; ++row)
        for (int column = 0; column < clip.width; ++column) {
            const CellClip::Cell& cell = clip.at(column, row);
            const int c = at.x() + column;
            const int r = at.y() + row;
            if (!cell.selected || !placed.inBounds(c, r))
                continue;
            landings.push_back({before.cellIndex(c, r), &cell});
            placed.set(c, r, true);
            // Tiles named just by cells outside the terrain are left out, so they add nothing to
            // the bank.
            for (const std::int32_t ref : {cell.ground, cell.top})
                if (ref >= 0 && !used[std::size_t(ref)]) {
                    used[std::size_t(ref)] = true;
                    firstUse.push_back(ref);
                }
        }
    if (landings.empty())
        return result;

    // Each copied tile finds the lowest-numbered equal tile of the document, else an equal tile copied
    // before it, else it is new.
    const std::vector<Tile> incoming = documentTiles(clip, doc);
    // Keyed by hash so one pass over the bank finds candidates; several copied tiles may share a
    // hash, hence the multimap.
    std::unordered_multimap<std::uint64_t, std::int32_t> wanted;
    for (const std::int32_t j : firstUse)
        wanted.emplace(tileHash(incoming[std::size_t(j)]), j);
    std::vector<std::int32_t> match(clip.tiles.size(), -1);
    for (std::int32_t i = 0; i < doc.tileCount(); ++i) {
        const Tile& tile = doc.tiles[std::size_t(i)];
        const auto [first, last] = wanted.equal_range(tileHash(tile));
        // The hash only nominates; the tiles are compared in full. Bank indices rise, so keeping
        // the first match gives the lowest-numbered one.
        for (auto it = first; it != last; ++it)
            if (match[std::size_t(it->second)] < 0 && incoming[std::size_t(it->second)] == tile)
                match[std::size_t(it->second)] = i;
    }
    std::vector<std::int32_t> fresh;                         // copied tiles to append, in order
    std::vector<std::int32_t> sameAs(clip.tiles.size(), -1); // a new tile's earlier equal twin
    // Example: copied tile 0 equals bank tile 7, while 1 and 2 are new and equal. Then match[0] =
    // 7, fresh = {1} and sameAs[2] = 1, and if the compacted bank has 20 tiles, both 1 and 2 end
    // as index 20.
    for (const std::int32_t j : firstUse) {
        if (match[std::size_t(j)] >= 0)
            continue;
        for (const std::int32_t k : fresh)
            if (incoming[std::size_t(k)] == incoming[std::size_t(j)]) {
                sameAs[std::size_t(j)] = k;
                break;
            }
        if (sameAs[std::size_t(j)] < 0)
            fresh.push_back(j);
    }

    // Work on a copy (it shares the bank and the layers until they change), so a refusal leaves the
    // document as it was. Placed cells name their matched tiles at once and new tiles after compaction,
    // which keeps every index within a TileRef.
    KpDocument work = doc;
    Terrain& terrain = work.terrains[std::size_t(terrainIndex)];
    for (const Landing& landing : landings) {
        // A new tile reads as kNoTile for now; the second pass fills it in.
        const auto matched = [&](std::int32_t ref) {
            return ref >= 0 && match[std::size_t(ref)] >= 0 ? TileRef(match[std::size_t(ref)]) : kNoTile;
        };
        terrain.ground[landing.target] = matched(landing.cell->ground);
        terrain.top[landing.target] = matched(landing.cell->top);
        terrain.attributes[landing.target] = landing.cell->attribute;
    }
    // Runs after the first pass, so tiles the paste replaced are no longer named by those cells,
    // and matched tiles are already named by the cells that need them. match holds numbers from
    // before this point and must not be used as bank indices after it.
    compactTileBank(work.tiles, work.terrains);
    result.tilesNeeded = work.tileCount() + int(fresh.size());
    // Tested before the narrowing to TileRef below, which a larger count could overflow.
    if (result.tilesNeeded > kMaxTileCount) {
        result.status = PasteStatus::TooManyTiles;
        return result;
    }
    std::vector<TileRef> newIndex(clip.tiles.size(), kNoTile);
    for (const std::int32_t j : fresh) {
        newIndex[std::size_t(j)] = TileRef(work.tileCount());
        work.tiles.push_back(incoming[std::size_t(j)]);
    }
    const auto appended = [&](std::int32_t ref) {
        // Matched references were written in the first pass and must be left alone.
        if (ref < 0 || match[std::size_t(ref)] >= 0)
            return kNoTile;
        const std::int32_t twin = sameAs[std::size_t(ref)];
        return newIndex[std::size_t(twin >= 0 ? twin : ref)];
    };
    for (const Landing& landing : landings) {
        // kNoTile here means nothing to add, so the value from the first pass stays.
        if (const TileRef ref = appended(landing.cell->ground); ref != kNoTile)
            terrain.ground[landing.target] = ref;
        if (const TileRef ref = appended(landing.cell->top); ref != kNoTile)
            terrain.top[landing.target] = ref;
    }
    doc = std::move(work);
    result.status = PasteStatus::Placed;
    result.placed = std::move(placed);
    return result;
}

PasteResult pasteAsNewTerrain(KpDocument& doc, const CellClip& clip) {
    if (!clip.isWellFormed())
        return {};
    KpDocument work = doc;
    // The first terrain brings its palette along, so documentTiles finds equal palettes and the
    // copied indices stay as they are.
    if (work.terrains.empty()) {
        work.palette() = clip.palette;
        work.bitmapInfo.header = BitmapInfo::editorHeader();
        work.terrainType = kOstrel;
    }
    work.terrains.push_back(Terrain::blank(clip.width, clip.height));
    PasteResult result = pasteCells(work, work.terrainCount() - 1, clip, QPoint(0, 0));
    if (result.status == PasteStatus::TooManyTiles)
        return result;
    // A copy of nothing but empty cells still makes its terrain.
    if (result.status == PasteStatus::NothingPlaced) {
        // pasteCells places selected cells even if they hold no tile, so this is reached when the
        // clip has no selected cell.
        result.terrain = work.terrainCount() - 1;
        result.placed.emplace(clip.width, clip.height);
        result.status = PasteStatus::Placed;
    }
    doc = std::move(work);
    return result;
}

// The clip must be well formed, as its indices are used unchecked. Cells not selected stay
// transparent, and so do pixels where a top tile shows the key colour over no ground.
QImage clipPicture(const CellClip& clip) {
    QImage picture(clip.width * kTileSide, clip.height * kTileSide, QImage::Format_ARGB32);
    if (picture.isNull())
        return picture;
    picture.fill(Qt::transparent);
    std::array<QRgb, 256> colours{};
    for (std::size_t i = 0; i < 256; ++i)
        colours[i] = opaque(clip.palette[i]);
    const QRgb key = qRgb(88, 0, 0); // the top layer's see-through colour
    for (int row = 0; row < clip.height; ++row)
        for (int column = 0; column < clip.width; ++column) {
            const CellClip::Cell& cell = clip.at(column, row);
            if (!cell.selected)
                continue;
            for (int y = 0; y < kTileSide; ++y) {
                auto* line =
                    reinterpret_cast<QRgb*>(picture.scanLine(row * kTileSide + y)) + column * kTileSide;
                if (cell.ground >= 0) {
                    const std::uint8_t* src = clip.tiles[std::size_t(cell.ground)].data() + y * kTileSide;
                    for (int x = 0; x < kTileSide; ++x)
                        line[x] = colours[src[x]];
                }
                if (cell.top >= 0) {
                    const std::uint8_t* src = clip.tiles[std::size_t(cell.top)].data() + y * kTileSide;
                    for (int x = 0; x < kTileSide; ++x)
                        if (colours[src[x]] != key)
                            line[x] = colours[src[x]];
                }
            }
        }
    return picture;
}

std::optional<CellClip> clipFromPicture(const QImage& source, const Palette& palette) {
    if (source.isNull() || source.width() < 1 || source.height() < 1 || source.width() > kMaxPicturePaste ||
        source.height() > kMaxPicturePaste)
        return std::nullopt;
    // One fixed format lets the rows be read as QRgb whatever the source used.
    const QImage picture = source.convertToFormat(QImage::Format_ARGB32);
    CellClip clip;
    // Rounds up, so a partly filled cell counts: 33 pixels give (33 + 31) / 32 = 2 cells, and 32
    // give 1.
    clip.width = (picture.width() + kTileSide - 1) / kTileSide;
    clip.height = (picture.height() + kTileSide - 1) / kTileSide;
    clip.palette = palette;
    clip.cells.resize(std::size_t(clip.width) * std::size_t(clip.height));
    DitherCache cache;
    for (int row = 0; row < clip.height; ++row)
        for (int column = 0; column < clip.width; ++column) {
            // Starts as index 0 throughout; pixels past the picture's edge or below half opacity
            // keep it.
            Tile tile{};
            bool any = false;
            for (int y = 0; y < kTileSide; ++y) {
                const int py = row * kTileSide + y;
                if (py >= picture.height())
                    break;
                const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(py));
                for (int x = 0; x < kTileSide; ++x) {
                    const int px = column * kTileSide + x;
                    if (px >= picture.width())
                        break;
                    const QRgb rgb = line[px];
                    if (qAlpha(rgb) < 128)
                        continue;
                    const PaletteEntry colour{std::uint8_t(qBlue(rgb)), std::uint8_t(qGreen(rgb)),
                                              std::uint8_t(qRed(rgb)), 0};
                    const auto index = std::uint8_t(Dither(px, py, colour, clip.palette, cache));
                    tile[std::size_t(y * kTileSide + x)] = index;
                    any |= index != 0;
                }
            }
            CellClip::Cell& cell = clip.cells[std::size_t(row) * std::size_t(clip.width) + column];
            cell.selected = true;
            // A tile of index 0 alone is not stored: the cell keeps -1 but is still selected, so
            // pasting it clears both layers there. Equal tiles may repeat in the clip; pasteCells
            // merges them.
            if (any) {
                cell.ground = std::int32_t(clip.tiles.size());
                clip.tiles.push_back(tile);
            }
        }
    return clip;
}

} // namespace kp
