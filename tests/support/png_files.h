#pragma once

// Small PNG files made byte by byte, whole or damaged in one chosen way, for the tests of the picture
// readers.

#include <zlib.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kptest {

enum class PngDamage {
    None,
    ChecksumOfPictureData, // the IDAT chunk's CRC is wrong
    FilterByte,            // a row's filter byte is 7, which no filter has
    CompressedData,        // the zlib stream is broken (its CRC still right)
    TooFewRows,            // the picture data holds one row less than the head says
    TextClaimsTwoGigabytes // a tEXt chunk claims 2 GB, far more than the file holds
};

inline void pngPut32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(std::uint8_t(v >> shift));
}

inline void pngChunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data,
                     bool rightCrc = true) {
    pngPut32(out, std::uint32_t(data.size()));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0, out.data() + typeAt, uInt(4 + data.size()));
    pngPut32(out, std::uint32_t(rightCrc ? crc : crc ^ 0x5A5A5A5Au));
}

// An 8-bit RGB picture, not interlaced; pixel (x, y) is rgb(x, y) as 0xRRGGBB.
inline std::vector<std::uint8_t> rgbPngFile(int width, int height,
                                            const std::function<std::uint32_t(int, int)>& rgb,
                                            PngDamage damage = PngDamage::None) {
    const int rows = damage == PngDamage::TooFewRows ? height - 1 : height;
    const std::size_t rowBytes = 1 + 3 * std::size_t(width);
    std::vector<std::uint8_t> raw(rowBytes * std::size_t(rows));
    for (int y = 0; y < rows; ++y) {
        std::uint8_t* row = raw.data() + rowBytes * std::size_t(y);
        row[0] = damage == PngDamage::FilterByte && y == rows / 2 ? 7 : 0;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t c = rgb(x, y);
            row[1 + 3 * x] = std::uint8_t(c >> 16);
            row[2 + 3 * x] = std::uint8_t(c >> 8);
            row[3 + 3 * x] = std::uint8_t(c);
        }
    }
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::vector<std::uint8_t> packed(packedSize);
    compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), 1);
    packed.resize(packedSize);
    if (damage == PngDamage::CompressedData)
        for (std::size_t i = 2; i < packed.size() && i < 12; ++i)
            packed[i] ^= 0xFF;

    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> head;
    pngPut32(head, std::uint32_t(width));
    pngPut32(head, std::uint32_t(height));
    head.insert(head.end(), {8, 2, 0, 0, 0});
    pngChunk(out, "IHDR", head);
    if (damage == PngDamage::TextClaimsTwoGigabytes) {
        // The claim, then a few bytes of text and the rest of the file: the chunk runs past the end.
        pngPut32(out, 0x7FFFFF00u);
        const std::string text = "Comment\0a long story";
        out.insert(out.end(), {'t', 'E', 'X', 't'});
        out.insert(out.end(), text.begin(), text.end());
    }
    pngChunk(out, "IDAT", packed, damage != PngDamage::ChecksumOfPictureData);
    pngChunk(out, "IEND", {});
    return out;
}

// A PNG of any colour type (0 grey, 2 red green blue, 3 a colour table, 4 grey and alpha, 6 red green blue
// and alpha) and bit depth, not interlaced: sample(x, y, c) is channel c of pixel (x, y), an index for a
// colour table. chunks (a PLTE, a tRNS), each a type and its data, come between the head and the picture.
inline std::vector<std::uint8_t>
pngFileOf(int width, int height, int depth, int colourType,
          const std::function<unsigned(int x, int y, int c)>& sample,
          const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& chunks = {}) {
    const int channels = colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
    const std::size_t rowBytes = 1 + (std::size_t(width) * std::size_t(channels * depth) + 7) / 8;
    std::vector<std::uint8_t> raw(rowBytes * std::size_t(height), 0);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = raw.data() + rowBytes * std::size_t(y) + 1;
        std::size_t bit = 0;
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c, bit += std::size_t(depth)) {
                const unsigned v = sample(x, y, c) & ((1u << depth) - 1);
                if (depth == 16) {
                    row[bit / 8] = std::uint8_t(v >> 8);
                    row[bit / 8 + 1] = std::uint8_t(v);
                } else {
                    row[bit / 8] |= std::uint8_t(v << (8 - depth - int(bit % 8)));
                }
            }
    }
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::vector<std::uint8_t> packed(packedSize);
    compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), 6);
    packed.resize(packedSize);
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> head;
    pngPut32(head, std::uint32_t(width));
    pngPut32(head, std::uint32_t(height));
    head.insert(head.end(), {std::uint8_t(depth), std::uint8_t(colourType), 0, 0, 0});
    pngChunk(out, "IHDR", head);
    for (const auto& [type, data] : chunks)
        pngChunk(out, type.c_str(), data);
    pngChunk(out, "IDAT", packed);
    pngChunk(out, "IEND", {});
    return out;
}

} // namespace kptest
