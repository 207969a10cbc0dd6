#include "pixel_edit/fold_back.h"

#include "document/compaction.h"
#include "pixel_edit/tile_colours.h"
#include "tile_bank/tile_painter.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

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
                same[c] = std::memcmp(pixels, tileLine, kTileSide * sizeof(QRgb)) == 0;
            }
        }
    }
    for (std::size_t c = 0; c < columns; ++c)
        folds[c] = empty[c] ? Fold::Empty : same[c] ? Fold::Keep : Fold::Rebuild;
}

// The lowest palette index of each exact colour among the entries whose reserved byte is 0.
class ColourLookup {
public:
    explicit ColourLookup(const Palette& palette) {
        for (int i = int(palette.size()) - 1; i >= 0; --i) {
            const PaletteEntry& e = palette[std::size_t(i)];
            if (e.reserved == 0)
                m_indices[qRgb(e.red, e.green, e.blue)] = std::uint8_t(i);
        }
    }
    std::uint8_t operator()(QRgb colour) {
        if (colour != m_last) {
            const auto found = m_indices.find(colour);
            m_last = colour;
            m_lastIndex = found == m_indices.end() ? 0 : found->second;
        }
        return m_lastIndex;
    }

private:
    std::unordered_map<QRgb, std::uint8_t> m_indices;
    QRgb m_last = PixelEditBuffer::kOutside;
    std::uint8_t m_lastIndex = 0;
};

Tile tileFromBlock(const QImage& image, int column, int row, const TilePainter& painter,
                   ColourLookup& lookup) {
    Tile tile;
    for (int line = 0; line < kTileSide; ++line) {
        const QRgb* pixels = blockLine(image, column, row, line);
        std::uint8_t* bytes = tile.data() + painter.storedRow(line) * kTileSide;
        for (int x = 0; x < kTileSide; ++x)
            bytes[x] = lookup(pixels[x]);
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

    // New tiles follow every kept old tile in cell order, which is where appending them and compacting
    // afterwards would put them; compacting first keeps every index within a TileRef.
    for (std::size_t cell = 0; cell < cells.size(); ++cell)
        if (folds[cell] != Fold::Keep)
            cells[cell] = kNoTile;
    compactTileBank(doc.tiles, doc.terrains);
    ColourLookup lookup(doc.palette());
    for (int row = 0; row < edited.height; ++row)
        for (int column = 0; column < edited.width; ++column) {
            const std::size_t cell = edited.cellIndex(column, row);
            if (folds[cell] != Fold::Rebuild)
                continue;
            cells[cell] = TileRef(doc.tileCount());
            doc.tiles.push_back(tileFromBlock(image, column, row, painter, lookup));
        }
    return {true, needed};
}

} // namespace kp
