#include "pixel_edit/fold_back.h"

#include "document/compaction.h"
#include "pixel_edit/colour_lookup.h"
#include "pixel_edit/tile_colours.h"
#include "tile_painter/tile_painter.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace kp {

namespace {

SharedVector<TileRef>& layerCells(Terrain& t, EditedLayer layer) {
    return layer == EditedLayer::Ground ? t.ground : t.top;
}
const SharedVector<TileRef>& layerCells(const Terrain& t, EditedLayer layer) {
    return layer == EditedLayer::Ground ? t.ground : t.top;
}

bool isTile(const KpDocument& doc, TileRef ref) {
    return ref >= 0 && ref < doc.tileCount();
}

const QRgb* blockLine(const QImage& image, int column, int row, int line) {
    return reinterpret_cast<const QRgb*>(image.constScanLine(row * kTileSide + line)) + column * kTileSide;
}

// Palette colours as the buffer holds them; an entry with a reserved byte other than 0 gets a value no
// (opaque) buffer pixel has.
ColourTable comparableColours(const Palette& palette) {
    ColourTable table = colourTable(palette);
    for (std::size_t i = 0; i < palette.size(); ++i)
        if (palette[i].reserved != 0)
            table[i] = PixelEditBuffer::kOutside;
    return table;
}

enum class Fold : std::uint8_t { Keep, Empty, Rebuild };

bool isEmptyLine(const QRgb* pixels) {
    bool empty = true;
    for (int x = 0; x < kTileSide; ++x)
        empty &= pixels[x] == kEmptyColor;
    return empty;
}

// Written out rather than through memcmp: the compiler turns it into a few vector compares, where a
// call for every line of every cell costs more than the comparing.
bool sameLine(const QRgb* pixels, const QRgb* tileLine) {
    QRgb differ = 0;
    for (int x = 0; x < kTileSide; ++x)
        differ |= pixels[x] ^ tileLine[x];
    return differ == 0;
}

// How each cell of one row of cells folds back. The picture is read line by line, as it lies in memory;
// a block stops being compared with its tile at its first line that differs, and stops being checked for
// emptiness at its first line with another colour.
void decideRow(const QImage& image, int row, const std::vector<const QRgb*>& tiles, Fold* folds) {
    const std::size_t columns = tiles.size();
    std::vector<char> empty(columns, 1);
    std::vector<char> same(columns);
    for (std::size_t c = 0; c < columns; ++c)
        same[c] = tiles[c] != nullptr;
    for (int line = 0; line < kTileSide; ++line) {
        const auto* pixels = reinterpret_cast<const QRgb*>(image.constScanLine(row * kTileSide + line));
        for (std::size_t c = 0; c < columns; ++c, pixels += kTileSide) {
            if (empty[c])
                empty[c] = isEmptyLine(pixels);
            if (same[c]) {
                const QRgb* tileLine = tiles[c] + line * kTileSide;
                // Tiles lie scattered: fetch the line after next early rather than wait for it.
                __builtin_prefetch(tileLine + 2 * kTileSide);
                __builtin_prefetch(tileLine + 2 * kTileSide + 16);
                same[c] = sameLine(pixels, tileLine);
            }
        }
    }
    for (std::size_t c = 0; c < columns; ++c)
        folds[c] = empty[c] ? Fold::Empty : same[c] ? Fold::Keep : Fold::Rebuild;
}

// A changed block as a tile. Where a pixel still shows the colour of the cell's old tile (old, null
// when the cell had none), it keeps that pixel's palette entry, made the lowest entry of its colour as
// a lookup would make it; only the other pixels are looked up.
Tile tileFromBlock(const QImage& image, int column, int row, const TilePainter& painter,
                   const ColourLookup& lookup, const Tile* old, const QRgb* oldColours,
                   const std::array<std::uint8_t, 256>& lowest) {
    Tile tile;
    for (int line = 0; line < kTileSide; ++line) {
        const QRgb* pixels = blockLine(image, column, row, line);
        const int stored = painter.storedRow(line) * kTileSide;
        std::uint8_t* bytes = tile.data() + stored;
        if (!old) {
            for (int x = 0; x < kTileSide; ++x)
                bytes[x] = lookup(pixels[x]);
            continue;
        }
        const std::uint8_t* oldBytes = old->data() + stored;
        const QRgb* oldLine = oldColours + line * kTileSide;
        for (int x = 0; x < kTileSide; ++x)
            bytes[x] = pixels[x] == oldLine[x] ? lowest[oldBytes[x]] : lookup(pixels[x]);
    }
    return tile;
}

} // namespace

bool drawLayerIntoBuffer(PixelEditBuffer& buffer, const KpDocument& doc, int terrain, EditedLayer layer) {
    const Terrain& t = doc.terrains.at(std::size_t(terrain));
    buffer.reset(t.width * kTileSide, t.height * kTileSide, false);
    QImage& image = buffer.image();
    if (image.isNull())
        return false;
    TileColours tiles(doc, colourTable(doc.palette()));
    const std::span<const TileRef> cells = layerCells(t, layer).get();
    std::vector<const QRgb*> rowTiles(t.width);
    for (int row = 0; row < t.height; ++row) {
        for (int column = 0; column < t.width; ++column) {
            const TileRef ref = cells[t.cellIndex(column, row)];
            rowTiles[std::size_t(column)] = isTile(doc, ref) ? tiles.tile(ref) : nullptr;
        }
        for (int line = 0; line < kTileSide; ++line) {
            auto* out = reinterpret_cast<QRgb*>(image.scanLine(row * kTileSide + line));
            for (const QRgb* tile : rowTiles) {
                if (tile) {
                    const QRgb* tileLine = tile + line * kTileSide;
                    // As in decideRow: the line after next is fetched early.
                    __builtin_prefetch(tileLine + 2 * kTileSide);
                    __builtin_prefetch(tileLine + 2 * kTileSide + 16);
                    std::memcpy(out, tileLine, kTileSide * sizeof(QRgb));
                } else
                    std::fill_n(out, kTileSide, kEmptyColor);
                out += kTileSide;
            }
        }
    }
    return true;
}

bool bufferShowsLayer(const PixelEditBuffer& buffer, const KpDocument& doc, int terrain, EditedLayer layer) {
    const Terrain& t = doc.terrains.at(std::size_t(terrain));
    const QImage& image = buffer.image();
    if (image.width() != t.width * kTileSide || image.height() != t.height * kTileSide)
        return false;
    TileColours tiles(doc, colourTable(doc.palette()));
    const std::span<const TileRef> cells = layerCells(t, layer).get();
    std::array<QRgb, kTileSide> emptyLine;
    emptyLine.fill(kEmptyColor);
    for (int row = 0; row < t.height; ++row)
        for (int column = 0; column < t.width; ++column) {
            const TileRef ref = cells[t.cellIndex(column, row)];
            const QRgb* tile = isTile(doc, ref) ? tiles.tile(ref) : nullptr;
            for (int line = 0; line < kTileSide; ++line) {
                const auto* shown =
                    reinterpret_cast<const QRgb*>(image.constScanLine(row * kTileSide + line)) +
                    column * kTileSide;
                const QRgb* drawn = tile ? tile + line * kTileSide : emptyLine.data();
                if (std::memcmp(shown, drawn, kTileSide * sizeof(QRgb)) != 0)
                    return false;
            }
        }
    return true;
}

FoldBackResult foldBackBuffer(KpDocument& doc, int terrain, EditedLayer layer,
                              const PixelEditBuffer& buffer) {
    Terrain& edited = doc.terrains.at(std::size_t(terrain));
    const QImage& image = buffer.image();
    if (image.width() != edited.width * kTileSide || image.height() != edited.height * kTileSide)
        return {};
    const TilePainter painter(doc.palette(), doc.bitmapInfo.header);
    TileColours comparable(doc, comparableColours(doc.palette()));
    SharedVector<TileRef>& cells = layerCells(edited, layer);

    // First decide every cell without changing anything, so a refusal leaves all as it was.
    std::vector<Fold> folds(cells.size());
    std::vector<const QRgb*> rowTiles(edited.width);
    for (int row = 0; row < edited.height; ++row) {
        for (int column = 0; column < edited.width; ++column) {
            const TileRef ref = cells[edited.cellIndex(column, row)];
            rowTiles[std::size_t(column)] = isTile(doc, ref) ? comparable.tile(ref) : nullptr;
        }
        decideRow(image, row, rowTiles, folds.data() + edited.cellIndex(0, row));
    }
    const int rebuilt = int(std::count(folds.begin(), folds.end(), Fold::Rebuild));

    // The old tiles that stay: those any cell still names once the edited cells are settled.
    std::vector<bool> used(doc.tiles.size(), false);
    for (const Terrain& t : doc.terrains)
        for (const SharedVector<TileRef>* refs : {&t.ground, &t.top}) {
            if (&t == &edited && refs == &cells)
                continue;
            for (const TileRef ref : *refs)
                if (isTile(doc, ref))
                    used[std::size_t(ref)] = true;
        }
    for (std::size_t cell = 0; cell < cells.size(); ++cell)
        if (folds[cell] == Fold::Keep)
            used[std::size_t(cells[cell])] = true;
    const int needed = int(std::count(used.begin(), used.end(), true)) + rebuilt;
    if (needed > kMaxTileCount)
        return {false, needed};

    // The new tiles are made while every old tile is still there to help.
    // Folded pixels take ordinary entries only: the lowest entry of their colour whose reserved byte is 0.
    const ColourLookup lookup(doc.palette(), ColourLookup::Entries::Unreserved);
    std::array<std::uint8_t, 256> lowest{};
    for (std::size_t i = 0; i < lowest.size(); ++i) {
        const PaletteEntry& e = doc.palette()[i];
        lowest[i] = lookup(qRgb(e.red, e.green, e.blue));
    }
    std::vector<Tile> made;
    made.reserve(std::size_t(rebuilt));
    for (int row = 0; row < edited.height; ++row)
        for (int column = 0; column < edited.width; ++column) {
            const TileRef ref = cells[edited.cellIndex(column, row)];
            if (folds[edited.cellIndex(column, row)] != Fold::Rebuild)
                continue;
            const bool hadTile = isTile(doc, ref);
            made.push_back(tileFromBlock(image, column, row, painter, lookup,
                                         hadTile ? &doc.tiles[std::size_t(ref)] : nullptr,
                                         hadTile ? comparable.tile(ref) : nullptr, lowest));
        }

    // New tiles follow every kept old tile in cell order, which is where appending them and compacting
    // afterwards would put them; compacting first keeps every index within a TileRef.
    for (std::size_t cell = 0; cell < cells.size(); ++cell)
        if (folds[cell] != Fold::Keep)
            cells[cell] = kNoTile;
    compactTileBank(doc.tiles, doc.terrains);
    std::size_t next = 0;
    for (std::size_t cell = 0; cell < cells.size(); ++cell)
        if (folds[cell] == Fold::Rebuild) {
            cells[cell] = TileRef(doc.tileCount());
            doc.tiles.push_back(made[next++]);
        }
    return {true, needed};
}

} // namespace kp
