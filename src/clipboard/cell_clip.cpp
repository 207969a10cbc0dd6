#include "clipboard/cell_clip.h"

#include "document/byte_order.h"

#include <cassert>
#include <cstring>
#include <string>

namespace kp {

namespace {

constexpr char kMagic[5] = "KPCC";
constexpr std::size_t kHeadBytes = 16;
constexpr std::size_t kPaletteBytes = 256 * 4;
constexpr std::size_t kCellBytes = 6;
constexpr std::uint8_t kSelectedBit = 1;

bool validRef(std::int32_t ref, std::size_t tiles) {
    return ref == -1 || (ref >= 0 && std::size_t(ref) < tiles);
}

} // namespace

bool CellClip::isWellFormed() const {
    if (width < 1 || width > kMaxTerrainSide || height < 1 || height > kMaxTerrainSide)
        return false;
    if (cells.size() != std::size_t(width) * std::size_t(height) || tiles.size() > 2 * cells.size())
        return false;
    for (const Cell& cell : cells) {
        if (!validRef(cell.ground, tiles.size()) || !validRef(cell.top, tiles.size()))
            return false;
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
    assert(out.size() == cellClipSize(clip));
    std::uint8_t* p = putTag(out.data(), kMagic);
    p = putLe16(p, kCellClipVersion);
    p = putLe16(p, 0);
    *p++ = std::uint8_t(clip.width);
    *p++ = std::uint8_t(clip.height);
    p = putLe16(p, 0);
    p = putLe32(p, std::uint32_t(clip.tiles.size()));
    for (const PaletteEntry& e : clip.palette) {
        *p++ = e.blue;
        *p++ = e.green;
        *p++ = e.red;
        *p++ = e.reserved;
    }
    for (const Tile& tile : clip.tiles) {
        std::memcpy(p, tile.data(), kTileBytes);
        p += kTileBytes;
    }
    for (const CellClip::Cell& cell : clip.cells) {
        *p++ = cell.selected ? kSelectedBit : 0;
        p = putLe16(p, std::uint16_t(std::int16_t(cell.ground)));
        p = putLe16(p, std::uint16_t(std::int16_t(cell.top)));
        *p++ = cell.attribute;
    }
}

Status decodeCellClip(std::span<const std::uint8_t> data, CellClip& out) {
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
    if (data.size() != expected)
        return fail("they are " + std::to_string(data.size()) + " bytes where " + std::to_string(expected) +
                    " were expected");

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
