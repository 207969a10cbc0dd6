#pragma once

// The parts of picture files this program reads itself rather than through Qt: the head and colour table of
// a BMP file, and the rows of a plain RGB PNG file. Standard library and libpng only, so the fuzzers' tree
// builds them.

#include "document/bitmap_info.h"
#include "document/byte_source.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

namespace kp {

// What a BMP file's first bytes say about it.
struct BmpHead {
    std::int32_t width = 0;
    std::int32_t height = 0; // negative for rows stored top-down
    std::uint16_t bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t pixelOffset = 0;
    std::uint32_t tableOffset = 0; // where the colour table begins: just after the info header
};

enum class BmpFault { None, NotBmp, UnknownFormat, EmptyPicture };

// Reads the file header and an info header of 40, 108 or 124 bytes from the file's first bytes.
BmpFault readBmpHead(std::span<const std::uint8_t> head, BmpHead& out);

// The palette a BMP file carries: its colour table as stored, as far as the header's colour count, the
// pixel offset and the bytes given reach; the rest black.
Palette readBmpPalette(std::span<const std::uint8_t> head, const BmpHead& bmp);

// The size of a PNG file of 8- or 16-bit red, green and blue, not interlaced, whose every chunk is whole and
// leaves the pixels as they are stored (no transparent colour, palette or significant bits), up to IEND.
// With anyKind, of any colour type and bit depth (grey, a colour table, alpha), a colour table and a
// transparent colour allowed too.
struct PngSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};
std::optional<PngSize> probeStreamablePng(ByteSource& in, bool anyKind = false);

// Decodes such a file's rows in order as blue, green, red, 255 into row(y), 4 bytes a pixel (16-bit levels
// rounded to the nearest 8-bit level), calling rowsDone(n) after each row; with anyKind, a file of any kind
// as blue, green, red and alpha (not premultiplied: a scan line of Format_ARGB32), the colours its table
// or grey levels give, and alpha 0 for its transparent colour. read copies up to n
// of the file's next bytes and returns how many (0 at its end). True only when every row was decoded and the
// rest of the file read without fault: a wrong checksum, filter byte or compressed data, or missing rows,
// give false. libpng's own messages are never printed.
using PngRead = std::function<std::size_t(std::uint8_t* dst, std::size_t n)>;
bool decodePngRows(const PngRead& read, PngSize size, const std::function<std::uint8_t*(int y)>& row,
                   const std::function<void(int rows)>& rowsDone, bool anyKind = false);

} // namespace kp
