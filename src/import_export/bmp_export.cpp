/*
 * Turns one tile layer of the selected cells of a terrain into an 8-bit indexed picture, as BMP or
 * PNG, in memory or in a file. The flags are checked against the terrain and the rectangle of
 * cells is settled first; then one producer hands the headers and bands of pixels to a callback,
 * which appends to a vector or feeds the atomic file writer. The PNG path builds the whole BMP in
 * memory and reads its size and rows back, so both formats hold the same indices and a change to
 * the header layout must be made on both sides.
 */
#include "import_export/bmp_export.h"

#include "document/byte_order.h"
#include "document/file_io.h"
#include "import_export/png_writer.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>

namespace kp {

namespace {

using Region = CellRegion;

std::optional<Region> exportRegion(const Terrain& terrain, std::span<const std::uint8_t> selected,
                                   bool clipBorder) {
    // The bounds start inverted, so the first selected cell sets all four, and right stays at -1
    // when no cell is selected.
    int left = terrain.width, right = -1, top = terrain.height, bottom = -1;
    for (int r = 0; r < terrain.height; ++r)
        for (int c = 0; c < terrain.width; ++c)
            if (selected[terrain.cellIndex(c, r)]) {
                left = std::min(left, c);
                right = std::max(right, c);
                top = std::min(top, r);
                bottom = r;
            }
    if (right < 0)
        return std::nullopt;
    // Tested after the empty check, so a whole-terrain export also needs at least one selected
    // cell.
    if (!clipBorder)
        return Region{0, 0, terrain.width, terrain.height};
    // Both ends are inclusive: selected columns 2 to 5 give 5 - 2 + 1 = 4 columns.
    return Region{left, top, right - left + 1, bottom - top + 1};
}

// The buffer must hold kBmpHeaderBytes, 14 + 40 + 256 * 4 = 1078 bytes, since nothing here checks
// its end.
std::uint8_t* putHeaders(std::uint8_t* p, const KpDocument& doc, std::uint32_t width, std::uint32_t height) {
    const std::uint32_t pixels = width * height;
    p = putLe16(p, 0x4D42); // "BM"
    p = putLe32(p, std::uint32_t(kBmpHeaderBytes) + pixels);
    p = putLe16(p, 0);
    p = putLe16(p, 0);
    p = putLe32(p, std::uint32_t(kBmpHeaderBytes));
    p = putLe32(p, 40);
    p = putLe32(p, width);
    p = putLe32(p, std::uint32_t(-std::int32_t(height))); // top row first
    p = putLe16(p, 1);
    p = putLe16(p, 8);
    p = putLe32(p, 0);
    p = putLe32(p, pixels);
    p = putLe32(p, 3000);
    p = putLe32(p, 3000);
    p = putLe32(p, 256);
    p = putLe32(p, 256);
    for (const PaletteEntry& e : doc.palette()) {
        *p++ = e.blue;
        *p++ = e.green;
        *p++ = e.red;
        *p++ = e.reserved;
    }
    return p;
}

// Hands the file to write piece by piece: the headers, then one cell row of pixels at a time from a
// buffer that is reused, so a large picture never needs room for all of it.
bool produceLayerBmp(const KpDocument& doc, const Terrain& terrain, std::span<const std::uint8_t> selected,
                     BmpLayer layer, const Region& region, const ByteWriter& write) {
    // Rows go out without padding, which BMP allows only for widths that are multiples of four, so
    // this relies on kTileSide being one.
    const std::size_t rowBytes = std::size_t(region.columns) * kTileSide;
    const std::size_t height = std::size_t(region.rows) * kTileSide;
    std::vector<std::uint8_t> header(kBmpHeaderBytes);
    putHeaders(header.data(), doc, std::uint32_t(rowBytes), std::uint32_t(height));
    if (!write(header))
        return false;

    const std::span<const TileRef> refs = layer == BmpLayer::Ground ? terrain.ground.get() : terrain.top.get();
    // For a document stored bottom row first the tile rows are read in reverse: picture row k = 0
    // takes tile row kTileSide - 1.
    const bool topDown = doc.bitmapInfo.topDown();
    std::vector<std::uint8_t> band(rowBytes * kTileSide);
    for (int j = 0; j < region.rows; ++j) {
        // The band still holds the previous cell row; without clearing it, skipped cells would
        // show old pixels instead of index 0.
        std::fill(band.begin(), band.end(), std::uint8_t(0));
        for (int i = 0; i < region.columns; ++i) {
            const std::size_t cell = terrain.cellIndex(region.left + i, region.top + j);
            const TileRef ref = refs[cell];
            if (!selected[cell] || ref < 0 || ref >= doc.tileCount())
                continue;
            const std::uint8_t* tile = doc.tiles[std::size_t(ref)].data();
            std::uint8_t* out = band.data() + std::size_t(i) * kTileSide;
            // The source moves on by one tile row while out moves on by a whole picture row, so
            // the tile lands as a block within the band.
            for (int k = 0; k < kTileSide; ++k, out += rowBytes)
                std::memcpy(out, tile + (topDown ? k : kTileSide - 1 - k) * kTileSide, kTileSide);
        }
        if (!write(band))
            return false;
    }
    return true;
}

std::optional<Region> checkedRegion(const Terrain& terrain, std::span<const std::uint8_t> selected,
                                    bool clipBorder) {
    // The size must match before exportRegion runs, because it indexes the flags by cell without a
    // check of its own.
    if (!terrain.isWellFormed() || selected.size() != terrain.cellCount())
        return std::nullopt;
    return exportRegion(terrain, selected, clipBorder);
}

} // namespace

std::optional<CellRegion> layerRegion(const Terrain& terrain, std::span<const std::uint8_t> selected,
                                      bool clipBorder) {
    return checkedRegion(terrain, selected, clipBorder);
}

std::vector<std::uint8_t> layerBmpBytes(const KpDocument& doc, const Terrain& terrain,
                                        std::span<const std::uint8_t> selected, BmpLayer layer,
                                        bool clipBorder) {
    std::vector<std::uint8_t> bytes;
    const std::optional<Region> region = checkedRegion(terrain, selected, clipBorder);
    // The result can be ignored because this callback never refuses a piece.
    if (region)
        produceLayerBmp(doc, terrain, selected, layer, *region, [&bytes](ByteSpan piece) {
            bytes.insert(bytes.end(), piece.begin(), piece.end());
            return true;
        });
    return bytes;
}

Status writeLayerBmp(const std::filesystem::path& path, const KpDocument& doc, const Terrain& terrain,
                     std::span<const std::uint8_t> selected, BmpLayer layer, bool clipBorder) {
    const std::optional<Region> region = checkedRegion(terrain, selected, clipBorder);
    if (!region)
        return Status::failure("no cell to export");
    return writeFileAtomically(path, [&](const ByteWriter& write) {
        return produceLayerBmp(doc, terrain, selected, layer, *region, write);
    });
}

std::vector<std::uint8_t> layerPngBytes(const KpDocument& doc, const Terrain& terrain,
                                        std::span<const std::uint8_t> selected, BmpLayer layer,
                                        bool clipBorder) {
    const std::vector<std::uint8_t> bmp = layerBmpBytes(doc, terrain, selected, layer, clipBorder);
    if (bmp.empty())
        return {};
    // The width sits at byte 18, after the 14-byte file header and the 4-byte info header size;
    // the height follows at 22, stored negative, hence the sign change.
    const int width = int(getLe32(bmp.data() + 18));
    const int height = -std::int32_t(getLe32(bmp.data() + 22));
    return indexedPngBytes(width, height, doc.palette(), [&](int y) {
        // Row y starts at 1078 + y * width, which holds only because the rows are unpadded and the
        // top one comes first.
        return std::span<const std::uint8_t>(
            bmp.data() + kBmpHeaderBytes + std::size_t(y) * std::size_t(width), std::size_t(width));
    });
}

Status writeLayerPng(const std::filesystem::path& path, const KpDocument& doc, const Terrain& terrain,
                     std::span<const std::uint8_t> selected, BmpLayer layer, bool clipBorder) {
    const std::vector<std::uint8_t> bytes = layerPngBytes(doc, terrain, selected, layer, clipBorder);
    if (bytes.empty())
        return Status::failure("no cell to export");
    const ByteSpan pieces[] = {bytes};
    return writeFileAtomically(path, pieces);
}

bool namesPng(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    // The cast to unsigned char matters, since std::tolower is undefined for negative values other
    // than EOF. Only the last extension counts: "a.PNG" matches, "a.png.bmp" does not.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return extension == ".png";
}

} // namespace kp
