// Feeds arbitrary bytes to the BMP head and colour-table reader. What it accepts must say a size other than
// 0 and a colour table that begins inside the head; the palette is read for any accepted head.

#include "pictures/picture_heads.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> head(data, size);
    kp::BmpHead bmp;
    if (kp::readBmpHead(head, bmp) != kp::BmpFault::None)
        return 0;
    if (bmp.width == 0 || bmp.height == 0 || bmp.tableOffset > size)
        std::abort();
    const kp::Palette palette = kp::readBmpPalette(head, bmp);
    // Entries past the bytes there are black.
    const std::size_t held = (size - bmp.tableOffset) / 4;
    for (std::size_t i = held; i < palette.size(); ++i)
        if (!(palette[i] == kp::PaletteEntry{}))
            std::abort();
    return 0;
}
