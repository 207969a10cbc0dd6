/*
 * Converts the 1064 bytes of header and palette between their stored little-endian form and
 * BitmapInfo, and supplies the header for tiles the editor builds. decode and encode step through
 * the fields in the same order, so a change to one needs the same change in the other. Neither
 * judges the values it passes on.
 */
#include "document/bitmap_info.h"

#include "document/byte_order.h"

namespace kp {

BitmapInfoHeader BitmapInfo::editorHeader() {
    BitmapInfoHeader h;
    h.size = 40;
    h.width = 32;
    h.height = -32;
    h.planes = 1;
    h.bitCount = 8;
    h.compression = 0;
    // 32 rows of 32 one-byte pixels; such rows need no padding to a multiple of four.
    h.sizeImage = 1024;
    h.xPelsPerMeter = 3000;
    h.yPelsPerMeter = 3000;
    h.clrUsed = 256;
    h.clrImportant = 256;
    return h;
}

BitmapInfo BitmapInfo::decode(std::span<const std::uint8_t, kBytes> bytes) {
    const std::uint8_t* p = bytes.data();
    auto u16 = [&p] {
        const std::uint16_t v = getLe16(p);
        p += 2;
        return v;
    };
    auto u32 = [&p] {
        const std::uint32_t v = getLe32(p);
        p += 4;
        return v;
    };
    BitmapInfo info;
    BitmapInfoHeader& h = info.header;
    h.size = u32();
    // The cast keeps the bits: 0xFFFFFFE0 becomes -32, a top-down height.
    h.width = std::int32_t(u32());
    h.height = std::int32_t(u32());
    h.planes = u16();
    h.bitCount = u16();
    h.compression = u32();
    h.sizeImage = u32();
    h.xPelsPerMeter = std::int32_t(u32());
    h.yPelsPerMeter = std::int32_t(u32());
    h.clrUsed = u32();
    h.clrImportant = u32();
    // p has advanced 40 bytes by now, and 256 entries of 4 bytes take it to 1064.
    for (PaletteEntry& e : info.palette) {
        e = {p[0], p[1], p[2], p[3]};
        p += 4;
    }
    return info;
}

void BitmapInfo::encode(std::span<std::uint8_t, kBytes> out) const {
    std::uint8_t* p = out.data();
    const BitmapInfoHeader& h = header;
    p = putLe32(p, h.size);
    p = putLe32(p, std::uint32_t(h.width));
    p = putLe32(p, std::uint32_t(h.height));
    p = putLe16(p, h.planes);
    p = putLe16(p, h.bitCount);
    p = putLe32(p, h.compression);
    p = putLe32(p, h.sizeImage);
    p = putLe32(p, std::uint32_t(h.xPelsPerMeter));
    p = putLe32(p, std::uint32_t(h.yPelsPerMeter));
    p = putLe32(p, h.clrUsed);
    p = putLe32(p, h.clrImportant);
    for (const PaletteEntry& e : palette) {
        *p++ = e.blue;
        *p++ = e.green;
        *p++ = e.red;
        *p++ = e.reserved;
    }
}

} // namespace kp
