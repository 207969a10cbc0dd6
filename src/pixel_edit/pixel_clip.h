#pragma once

// Copied pixels on the clipboard, our own MIME type application/x-kpstudio-pixels: "KPPX", width and
// height (16 bits each, little-endian), the palette (256 x blue, green, red, reserved), then one index
// per pixel, row by row. Standard library only, so the fuzzers' tree builds it.

#include "document/bitmap_info.h"
#include "document/status.h"

#include <cstdint>
#include <span>
#include <vector>

namespace kp {

struct PixelClip {
    int width = 0;
    int height = 0;
    Palette palette{};
    std::vector<std::uint8_t> indices; // width * height, row by row

    friend bool operator==(const PixelClip&, const PixelClip&) = default;
};

constexpr std::size_t kPixelClipHead = 8;
constexpr std::size_t kPixelClipPalette = 1024;

// Reads the layout above, every count checked against the bytes there. On failure out is left empty and
// the status says why, in words that follow "The copied pixels cannot be pasted: ".
Status decodePixelClipBytes(std::span<const std::uint8_t> bytes, PixelClip& out);
std::vector<std::uint8_t> encodePixelClipBytes(const PixelClip& clip);

} // namespace kp
