#pragma once

// The cells on the clipboard, and their own binary layout, offered to other programs (our second
// running editor among them) under the MIME type application/x-kpstudio-cells.
//
// Layout, version 1. All numbers are little-endian; offsets are from the start of the data.
//
//   offset  size              field
//   0       4                 magic "KPCC"
//   4       2                 version, 1. A reader refuses any other version.
//   6       2                 flags, 0. A reader refuses any other value.
//   8       1                 width in cells, 1 ... 255
//   9       1                 height in cells, 1 ... 255
//   10      2                 0
//   12      4                 tile count T, at most 2 x width x height
//   16      1024              palette: 256 entries of blue, green, red, reserved
//   1040    T x 1024          the tiles: 32 rows of 32 palette indices each, top row first
//   ...     W x H x 6         the cells, row by row from the top, left to right within a row:
//                               1 byte  flags: bit 0 set when the cell was selected, other bits 0
//                               2 bytes ground tile, signed: -1 for none, else an index below T
//                               2 bytes top tile, the same
//                               1 byte  attribute
//
// A cell that was not selected has no tiles and attribute 0. The data ends right after the last cell:
// its size is exactly 1040 + T x 1024 + W x H x 6 bytes. Anything else is refused as damaged.
//
// This file and its .cpp use the standard library only, so the fuzzer's tree builds them.

#include "document/bitmap_info.h"
#include "document/kp_document.h"
#include "document/selection_mask.h"
#include "document/status.h"
#include "document/terrain.h"
#include "document/tile.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace kp {

inline constexpr char kCellClipMimeType[] = "application/x-kpstudio-cells";

// A rectangle of copied cells with the tiles they show and the palette those tiles are painted with.
struct CellClip {
    struct Cell {
        bool selected = false;
        std::int32_t ground = -1; // index into tiles, -1 for none
        std::int32_t top = -1;
        std::uint8_t attribute = 0;
        friend bool operator==(const Cell&, const Cell&) = default;
    };

    int width = 0;
    int height = 0;
    Palette palette{};
    std::vector<Tile> tiles; // rows top first, whatever the row order of the document copied from
    std::vector<Cell> cells; // row by row, width x height of them

    const Cell& at(int column, int row) const {
        return cells[std::size_t(row) * std::size_t(width) + column];
    }
    // True when the sizes agree, every index is a tile or -1, and cells not selected are empty.
    bool isWellFormed() const;

    friend bool operator==(const CellClip&, const CellClip&) = default;
};

inline constexpr std::uint16_t kCellClipVersion = 1;

// The clip in the layout above. The clip must be well formed.
std::vector<std::uint8_t> encodeCellClip(const CellClip& clip);
// The same, written into memory the caller holds: exactly cellClipSize(clip) bytes.
std::size_t cellClipSize(const CellClip& clip);
void encodeCellClip(const CellClip& clip, std::span<std::uint8_t> out);
// The cells of the selection's smallest enclosing rectangle, with their tiles top row first (numbered
// in the order the cells name them: rows from the top, ground before top) and the document's palette.
// A reference outside the bank copies as no tile. Empty when nothing is selected or the mask is not
// the terrain's size.
std::optional<CellClip> copyCells(const KpDocument& doc, const Terrain& terrain, const SelectionMask& mask);

// What Ctrl+C puts on the clipboard: exactly the bytes of encodeCellClip(*copyCells(doc, terrain,
// mask)), written straight from the document into the memory memory(size) hands out (a span of that
// size), with no CellClip in between: a large copy would otherwise copy its tiles twice. False, and
// memory never asked for, when copyCells gives nothing.
bool encodeCopiedCells(const KpDocument& doc, const Terrain& terrain, const SelectionMask& mask,
                       const std::function<std::span<std::uint8_t>(std::size_t)>& memory);

// Reads the layout above. On failure out is left empty (width and height 0) and the status says why.
Status decodeCellClip(std::span<const std::uint8_t> data, CellClip& out);

} // namespace kp
