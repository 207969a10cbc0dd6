/*
 * Builds a complete PNG file in memory from rows that the caller supplies on demand. Both public
 * functions go through png, which writes the signature and header, a palette if there is one, the
 * deflated rows and the end chunk. Rows are asked for once each, from the top, and copied at once,
 * so a caller may reuse one row buffer.
 */
#include "import_export/png_writer.h"

#include <zlib.h>

#include <array>
#include <cstring>
#include <string_view>

namespace kp {

namespace {

// Most significant byte first, as PNG stores its numbers: 640 becomes 00 00 02 80.
void putBe32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(std::uint8_t(v >> shift));
}

// The length counts the data alone, while the checksum covers type and data but not the length, so
// start is taken after the length is written.
void chunk(std::vector<std::uint8_t>& out, std::string_view type, std::span<const std::uint8_t> data) {
    putBe32(out, std::uint32_t(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, out.data() + start, uInt(out.size() - start));
    putBe32(out, std::uint32_t(crc));
}

std::vector<std::uint8_t> png(int width, int height, std::uint8_t colourType, const Palette* palette,
                              const PngRows& rows, std::size_t rowBytes) {
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    putBe32(header, std::uint32_t(width));
    putBe32(header, std::uint32_t(height));
    header.insert(header.end(), {8, colourType, 0, 0, 0});
    chunk(out, "IHDR", header);
    // The palette chunk has to stand before the pixel data.
    if (palette) {
        std::vector<std::uint8_t> colours;
        for (const PaletteEntry& e : *palette)
            colours.insert(colours.end(), {e.red, e.green, e.blue});
        chunk(out, "PLTE", colours);
    }

    // Every row unfiltered; the picture is deflated as one stream into one IDAT chunk.
    z_stream z{};
    deflateInit(&z, Z_DEFAULT_COMPRESSION);
    std::vector<std::uint8_t> packed;
    std::array<std::uint8_t, 1 << 16> buffer;
    // One byte more than a row: the first is the row's filter type and stays 0, for none. Three
    // RGB pixels take 1 + 9 bytes.
    std::vector<std::uint8_t> line(rowBytes + 1, 0);
    // A full output buffer may mean that deflate holds more, so it is called until some room is
    // left. By then the input is used up and line can be overwritten.
    const auto pump = [&](int flush) {
        do {
            z.next_out = buffer.data();
            z.avail_out = uInt(buffer.size());
            deflate(&z, flush);
            packed.insert(packed.end(), buffer.data(), buffer.data() + (buffer.size() - z.avail_out));
        } while (z.avail_out == 0);
    };
    for (int y = 0; y < height; ++y) {
        const std::span<const std::uint8_t> row = rows(y);
        std::memcpy(line.data() + 1, row.data(), rowBytes);
        z.next_in = line.data();
        z.avail_in = uInt(line.size());
        pump(Z_NO_FLUSH);
    }
    // No input is left here; this call writes out what deflate still holds and ends the stream.
    pump(Z_FINISH);
    deflateEnd(&z);
    chunk(out, "IDAT", packed);
    chunk(out, "IEND", {});
    return out;
}

} // namespace

std::vector<std::uint8_t> indexedPngBytes(int width, int height, const Palette& palette,
                                          const PngRows& rows) {
    return png(width, height, 3, &palette, rows, std::size_t(width));
}

std::vector<std::uint8_t> rgbPngBytes(int width, int height, const PngRows& rows) {
    return png(width, height, 2, nullptr, rows, std::size_t(width) * 3);
}

} // namespace kp
