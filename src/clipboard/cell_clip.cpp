/*
 * Converts copied cells to and from a fixed little-endian byte layout. encodeCopiedCells writes
 * straight from the document, encodeCellClip from a CellClip, and both share putHead, so their
 * heads cannot drift apart. copyCells runs encodeCopiedCells and feeds the bytes to
 * decodeCellClip, so its clip passes the same tests as one read from the clipboard. Tiles travel
 * top row first, so a reader needs no knowledge of the source document's row order.
 */
#include "clipboard/cell_clip.h"

#include "document/byte_order.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <string>

namespace kp {

namespace {

// Five characters with the closing zero; decodeCellClip compares the first four.
constexpr char kMagic[5] = "KPCC";
// 4 for the magic, 2 version, 2 flags, 1 width, 1 height, 2 zero bytes and 4 for the tile count.
constexpr std::size_t kHeadBytes = 16;
constexpr std::size_t kPaletteBytes = 256 * 4;
constexpr std::size_t kCellBytes = 6;
constexpr std::uint8_t kSelectedBit = 1;

// The head and the palette; returns where the tiles begin.
std::uint8_t* putHead(std::uint8_t* p, int width, int height, std::size_t tiles, const Palette& palette) {
    p = putTag(p, kMagic);
    p = putLe16(p, kCellClipVersion);
    p = putLe16(p, 0);
    *p++ = std::uint8_t(width);
    *p++ = std::uint8_t(height);
    p = putLe16(p, 0);
    p = putLe32(p, std::uint32_t(tiles));
    for (const PaletteEntry& e : palette) {
        *p++ = e.blue;
        *p++ = e.green;
        *p++ = e.red;
        *p++ = e.reserved;
    }
    return p;
}

// -1 means no tile; other negative values are refused before the cast to unsigned, where they
// would look huge.
bool validRef(std::int32_t ref, std::size_t tiles) {
    return ref == -1 || (ref >= 0 && std::size_t(ref) < tiles);
}

} // namespace

bool CellClip::isWellFormed() const {
    if (width < 1 || width > kMaxTerrainSide || height < 1 || height > kMaxTerrainSide)
        return false;
    // A cell names at most two tiles, ground and top, so more than twice the cell count cannot all
    // be in use.
    if (cells.size() != std::size_t(width) * std::size_t(height) || tiles.size() > 2 * cells.size())
        return false;
    for (const Cell& cell : cells) {
        if (!validRef(cell.ground, tiles.size()) || !validRef(cell.top, tiles.size()))
            return false;
        // An unselected cell must hold nothing, the same rule decodeCellClip applies.
        if (!cell.selected && (cell.ground != -1 || cell.top != -1 || cell.attribute != 0))
            return false;
    }
    return true;
}

std::size_t cellClipSize(const CellClip& clip) {
    return kHeadBytes + kPaletteBytes + clip.tiles.size() * kTileBytes + clip.cells.size() * kCellBytes;
}

std::vector<std::uint8_t> encodeCellClip(const CellClip& clip) {
    std::vector<std::uint8_t> out(cellClipSize(clip));
    encodeCellClip(clip, out);
    return out;
}

void encodeCellClip(const CellClip& clip, std::span<std::uint8_t> out) {
    // The span must match exactly: the writes below advance a bare pointer with no bounds test.
    assert(out.size() == cellClipSize(clip));
    std::uint8_t* p = putHead(out.data(), clip.width, clip.height, clip.tiles.size(), clip.palette);
    for (const Tile& tile : clip.tiles) {
        std::memcpy(p, tile.data(), kTileBytes);
        p += kTileBytes;
    }
    for (const CellClip::Cell& cell : clip.cells) {
        *p++ = cell.selected ? kSelectedBit : 0;
        // -1 becomes the bytes FF FF, which decodeCellClip turns back into -1 through its signed
        // cast.
        p = putLe16(p, std::uint16_t(std::int16_t(cell.ground)));
        p = putLe16(p, std::uint16_t(std::int16_t(cell.top)));
        *p++ = cell.attribute;
    }
}

bool encodeCopiedCells(const KpDocument& doc, const Terrain& terrain, const SelectionMask& mask,
                       const std::function<std::span<std::uint8_t>(std::size_t)>& memory) {
    // Two-byte references let a table of 65536 entries cover each possible value, and a limit of
    // at most 32768 tiles keeps the new numbers within 0 to 32767.
    static_assert(sizeof(TileRef) == 2 && kMaxTileCount <= 32768);
    if (!mask.fits(terrain))
        return false;
    const std::optional<CellRect> rect = mask.boundingRect();
    if (!rect)
        return false;
    // The cells come first, into memory of their own, numbering the tiles in the order they are met;
    // only then is the count of tiles, and so where the cells go, known. A reference's number is looked
    // up by its 16 bits: -2 marks a tile of the bank not met yet, and references below 0 or past the
    // bank stay -1.
    std::vector<std::int16_t> numbers(std::size_t(1) << 16, -1);
    std::fill_n(numbers.begin(), std::min<std::size_t>(doc.tiles.size(), std::size_t(1) << 15), std::int16_t(-2));
    std::vector<TileRef> tiles;
    std::int16_t* const number = numbers.data();
    // Gives a reference its number in the copy, assigning the next one at first sight. With a bank
    // of 3 tiles, slots 0 to 2 start at -2: meeting 2, then 0, then 2 yields 0, 1, 0, and tiles
    // becomes {2, 0}. Reference -1 reads slot 65535 and stays -1.
    const auto take = [number, &tiles](TileRef ref) {
        std::int16_t n = number[std::uint16_t(ref)];
        if (n == -2) [[unlikely]] {
            n = std::int16_t(tiles.size());
            number[std::uint16_t(ref)] = n;
            tiles.push_back(ref);
        }
        return n;
    };
    const std::size_t columns = std::size_t(rect->columns());
    std::vector<std::uint8_t> cells(columns * std::size_t(rect->rows()) * kCellBytes);
    const std::uint8_t* const flags = mask.flags().data();
    const TileRef* const ground = terrain.ground.data();
    const TileRef* const top = terrain.top.data();
    const std::uint8_t* const attributes = terrain.attributes.data();
    std::uint8_t* p = cells.data();
    for (int row = rect->top; row <= rect->bottom; ++row)
        for (std::size_t i = terrain.cellIndex(rect->left, row), end = i + columns; i < end; ++i, p += kCellBytes) {
            if (!flags[i]) {
                // No tiles, attribute 0.
                const std::uint8_t unselected[kCellBytes] = {0, 0xFF, 0xFF, 0xFF, 0xFF, 0};
                std::memcpy(p, unselected, kCellBytes);
                continue;
            }
            // Ground is numbered before top in separate statements, which fixes the order of the
            // tiles in the output.
            const std::int16_t g = take(ground[i]);
            const std::int16_t t = take(top[i]);
            const std::uint8_t cell[kCellBytes] = {kSelectedBit,          std::uint8_t(g), std::uint8_t(g >> 8),
                                                   std::uint8_t(t), std::uint8_t(t >> 8), attributes[i]};
            std::memcpy(p, cell, kCellBytes);
        }

    // The total is known here, after the last return of false, so a refused copy never requests
    // memory. A 2 x 1 rectangle showing 3 tiles takes 1040 + 3072 + 12 = 4124 bytes.
    const std::span<std::uint8_t> out =
        memory(kHeadBytes + kPaletteBytes + tiles.size() * kTileBytes + cells.size());
    p = putHead(out.data(), rect->columns(), rect->rows(), tiles.size(), doc.palette());
    const bool topDown = doc.bitmapInfo.topDown();
    for (const TileRef ref : tiles) {
        const Tile& tile = doc.tiles[std::size_t(ref)];
        if (topDown)
            std::memcpy(p, tile.data(), kTileBytes);
        else
            for (int line = 0; line < kTileSide; ++line)
                std::memcpy(p + line * kTileSide, tile.data() + (kTileSide - 1 - line) * kTileSide, kTileSide);
        p += kTileBytes;
    }
    std::memcpy(p, cells.data(), cells.size());
    return true;
}

std::optional<CellClip> copyCells(const KpDocument& doc, const Terrain& terrain, const SelectionMask& mask) {
    std::vector<std::uint8_t> bytes;
    // The lambda sizes bytes, and its span stays valid because nothing resizes the vector again.
    const auto memory = [&bytes](std::size_t size) {
        bytes.resize(size);
        return std::span<std::uint8_t>(bytes);
    };
    CellClip clip;
    if (!encodeCopiedCells(doc, terrain, mask, memory) || !decodeCellClip(bytes, clip).ok())
        return std::nullopt;
    return clip;
}

Status decodeCellClip(std::span<const std::uint8_t> data, CellClip& out) {
    // Cleared up front, so the version refusal, which does not go through fail, also leaves out
    // empty.
    out = CellClip{};
    const auto fail = [&out](const std::string& why) {
        out = CellClip{};
        return Status::failure("the copied cells are damaged: " + why);
    };
    if (data.size() < kHeadBytes + kPaletteBytes)
        return fail("they end early (" + std::to_string(data.size()) + " bytes)");
    const std::uint8_t* p = data.data();
    if (std::memcmp(p, kMagic, 4) != 0)
        return fail("they do not begin with \"KPCC\"");
    const std::uint16_t version = getLe16(p + 4);
    if (version != kCellClipVersion)
        return Status::failure("the copied cells are of version " + std::to_string(version) +
                               ", which this editor cannot read");
    if (getLe16(p + 6) != 0 || getLe16(p + 10) != 0)
        return fail("unknown flags are set");
    const int width = p[8];
    const int height = p[9];
    if (width == 0 || height == 0)
        return fail("their size is 0");
    const std::size_t cellCount = std::size_t(width) * std::size_t(height);
    const std::uint64_t tileCount = getLe32(p + 12);
    if (tileCount > 2 * cellCount)
        return fail("they hold more tiles than their cells can show");
    // Checked before anything is allocated; the counts are small enough that this cannot overflow.
    const std::uint64_t expected =
        kHeadBytes + kPaletteBytes + tileCount * kTileBytes + cellCount * kCellBytes;
    // An exact size is what lets the reads below step through the data without bounds tests.
    if (data.size() != expected)
        return fail("they are " + std::to_string(data.size()) + " bytes where " + std::to_string(expected) +
                    " were expected");

    // Filled apart from out, which is set once the last cell has passed.
    CellClip clip;
    clip.width = width;
    clip.height = height;
    p += kHeadBytes;
    for (PaletteEntry& e : clip.palette) {
        e = {p[0], p[1], p[2], p[3]};
        p += 4;
    }
    clip.tiles.resize(std::size_t(tileCount));
    for (Tile& tile : clip.tiles) {
        std::memcpy(tile.data(), p, kTileBytes);
        p += kTileBytes;
    }
    clip.cells.resize(cellCount);
    for (CellClip::Cell& cell : clip.cells) {
        if (p[0] & ~kSelectedBit)
            return fail("a cell has unknown flags");
        cell.selected = p[0] & kSelectedBit;
        // The 16-bit signed cast turns FFFF into -1; widened directly it would be 65535.
        cell.ground = std::int16_t(getLe16(p + 1));
        cell.top = std::int16_t(getLe16(p + 3));
        cell.attribute = p[5];
        p += kCellBytes;
        if (!validRef(cell.ground, clip.tiles.size()) || !validRef(cell.top, clip.tiles.size()))
            return fail("a cell names a tile they do not hold");
        if (!cell.selected && (cell.ground != -1 || cell.top != -1 || cell.attribute != 0))
            return fail("a cell that was not selected holds something");
    }
    out = std::move(clip);
    return Status::success();
}

} // namespace kp
