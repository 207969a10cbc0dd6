#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace kp {

// One colour of the palette, in the order it is stored: blue, green, red, reserved.
struct PaletteEntry {
    std::uint8_t blue = 0;
    std::uint8_t green = 0;
    std::uint8_t red = 0;
    std::uint8_t reserved = 0;

    // The entry read as a little-endian 32-bit number: 0x00RRGGBB when reserved is 0.
    std::uint32_t packed() const {
        return std::uint32_t(blue) | std::uint32_t(green) << 8 | std::uint32_t(red) << 16 |
               std::uint32_t(reserved) << 24;
    }
    friend bool operator==(const PaletteEntry&, const PaletteEntry&) = default;
};

using Palette = std::array<PaletteEntry, 256>;

// The 40-byte header that describes every tile of a document, field for field as stored.
struct BitmapInfoHeader {
    std::uint32_t size = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t planes = 0;
    std::uint16_t bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t sizeImage = 0;
    std::int32_t xPelsPerMeter = 0;
    std::int32_t yPelsPerMeter = 0;
    std::uint32_t clrUsed = 0;
    std::uint32_t clrImportant = 0;
    friend bool operator==(const BitmapInfoHeader&, const BitmapInfoHeader&) = default;
};

struct BitmapInfo {
    BitmapInfoHeader header;
    Palette palette{};

    static constexpr std::size_t kHeaderBytes = 40;
    static constexpr std::size_t kBytes = kHeaderBytes + 256 * 4; // 1064

    // A negative height means a tile's first stored row is its top row.
    bool topDown() const { return header.height < 0; }

    // The header a document gets when the editor builds its tiles itself.
    static BitmapInfoHeader editorHeader();

    // Decodes exactly kBytes bytes; encodes into exactly kBytes bytes. Lossless both ways.
    static BitmapInfo decode(std::span<const std::uint8_t, kBytes> bytes);
    void encode(std::span<std::uint8_t, kBytes> out) const;

    friend bool operator==(const BitmapInfo&, const BitmapInfo&) = default;
};

} // namespace kp
