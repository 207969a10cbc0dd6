#include "bmp_export.h"

#include "byte_order.h"
#include "file_io.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace kp {

namespace {

struct Region {
    int left = 0;
    int top = 0;
    int columns = 0;
    int rows = 0;
};

std::optional<Region> exportRegion(const Terrain& terrain, std::span<const std::uint8_t> selected,
                                   bool clipBorder) {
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
    if (!clipBorder)
        return Region{0, 0, terrain.width, terrain.height};
    return Region{left, top, right - left + 1, bottom - top + 1};
}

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

} // namespace

std::vector<std::uint8_t> layerBmpBytes(const KpDocument& doc, const Terrain& terrain,
                                        std::span<const std::uint8_t> selected, BmpLayer layer,
                                        bool clipBorder) {
    if (!terrain.isWellFormed() || selected.size() != terrain.cellCount())
        return {};
    const std::optional<Region> region = exportRegion(terrain, selected, clipBorder);
    if (!region)
        return {};
    const std::size_t rowBytes = std::size_t(region->columns) * kTileSide;
    const std::size_t height = std::size_t(region->rows) * kTileSide;
    std::vector<std::uint8_t> bytes(kBmpHeaderBytes + rowBytes * height, 0);
    std::uint8_t* p = putHeaders(bytes.data(), doc, std::uint32_t(rowBytes), std::uint32_t(height));

    const std::vector<TileRef>& refs = layer == BmpLayer::Ground ? terrain.ground : terrain.top;
    const bool topDown = doc.bitmapInfo.topDown();
    std::vector<const std::uint8_t*> tiles(std::size_t(region->columns));
    for (int j = 0; j < region->rows; ++j) {
        for (int i = 0; i < region->columns; ++i) {
            const std::size_t cell = terrain.cellIndex(region->left + i, region->top + j);
            const TileRef ref = refs[cell];
            const bool exported = selected[cell] && ref >= 0 && ref < doc.tileCount();
            tiles[std::size_t(i)] = exported ? doc.tiles[std::size_t(ref)].data() : nullptr;
        }
        // The buffer starts out zero, so blank cells need no writing.
        for (int k = 0; k < kTileSide; ++k) {
            const int stored = topDown ? k : kTileSide - 1 - k;
            for (std::size_t i = 0; i < tiles.size(); ++i)
                if (tiles[i])
                    std::memcpy(p + i * kTileSide, tiles[i] + stored * kTileSide, kTileSide);
            p += rowBytes;
        }
    }
    return bytes;
}

Status writeBmpFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    const ByteSpan pieces[] = {bytes};
    return writeFileAtomically(path, pieces);
}

} // namespace kp
