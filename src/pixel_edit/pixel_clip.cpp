/*
 * Turns a PixelClip into a flat run of bytes and back. The two functions mirror each other field
 * by field, so a change of layout must be made in both. Decoding fills a local clip and hands it
 * over only after every check has passed.
 */
#include "pixel_edit/pixel_clip.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace kp {

Status decodePixelClipBytes(std::span<const std::uint8_t> bytes, PixelClip& out) {
    out = PixelClip{};
    // The size test comes first: it guarantees 1032 bytes, so the signature, the sides and the
    // palette can be read without further checks.
    if (bytes.size() < kPixelClipHead + kPixelClipPalette || std::memcmp(bytes.data(), "KPPX", 4) != 0)
        return Status::failure("they are not pixels this program copied");
    // Low byte first: 0x2C, 0x01 gives 300.
    const int width = bytes[4] | bytes[5] << 8, height = bytes[6] | bytes[7] << 8;
    if (width == 0 || height == 0)
        return Status::failure("they are " + std::to_string(width) + " x " + std::to_string(height) +
                               " pixels");
    // Multiplied as size_t because two sides of 65535 would overflow an int.
    const std::size_t pixels = std::size_t(width) * std::size_t(height);
    if (bytes.size() != kPixelClipHead + kPixelClipPalette + pixels)
        return Status::failure("they hold " + std::to_string(bytes.size()) + " bytes where " +
                               std::to_string(width) + " x " + std::to_string(height) + " pixels take " +
                               std::to_string(kPixelClipHead + kPixelClipPalette + pixels));
    PixelClip clip;
    clip.width = width;
    clip.height = height;
    for (std::size_t k = 0; k < 256; ++k) {
        const std::uint8_t* e = bytes.data() + kPixelClipHead + 4 * k;
        clip.palette[k] = {e[0], e[1], e[2], e[3]};
    }
    const auto first = bytes.begin() + std::ptrdiff_t(kPixelClipHead + kPixelClipPalette);
    clip.indices.assign(first, bytes.end());
    out = std::move(clip);
    return Status::success();
}

std::vector<std::uint8_t> encodePixelClipBytes(const PixelClip& clip) {
    std::vector<std::uint8_t> bytes = {'K', 'P', 'P', 'X'};
    bytes.reserve(kPixelClipHead + kPixelClipPalette + clip.indices.size());
    // Only the low 16 bits of each side are written, so both must lie in 1 to 65535 for the clip
    // to be read back.
    for (int v : {clip.width, clip.height}) {
        bytes.push_back(std::uint8_t(v & 0xFF));
        bytes.push_back(std::uint8_t(v >> 8 & 0xFF));
    }
    for (const PaletteEntry& e : clip.palette)
        bytes.insert(bytes.end(), {e.blue, e.green, e.red, e.reserved});
    // There must be width * height indices, or decoding refuses the length.
    bytes.insert(bytes.end(), clip.indices.begin(), clip.indices.end());
    return bytes;
}

} // namespace kp
