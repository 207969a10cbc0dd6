#pragma once

// BMP files written byte by byte for the import's tests, so the reader is checked against the layout and
// not against Qt's own writer.

#include "support/kp_bytes.h"

#include <QRgb>
#include <QTemporaryDir>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace kptest {

struct BmpSpec {
    int width = 0;
    int height = 0;
    bool topDown = false;
    int bits = 24;                          // 24, or 8 with a colour table
    std::vector<QRgb> colours;              // the 8-bit colour table, as many entries as it has
    std::uint8_t reserved = 0;              // the fourth byte of every colour table entry
    std::function<int(int x, int y)> pixel; // 0xRRGGBB for 24 bits, an index for 8 bits
    int headerSize = 40;                    // 108 and 124 as GIMP and ImageMagick write, zeros past 40
    std::uint32_t colourCount = ~0u;        // the header's colour count; the table's size when left so
};

inline std::vector<std::uint8_t> bmpFile(const BmpSpec& s) {
    const int rowBytes = ((s.width * s.bits / 8) + 3) / 4 * 4;
    const std::uint32_t tableBytes = std::uint32_t(s.colours.size() * 4);
    const std::uint32_t offset = 14 + std::uint32_t(s.headerSize) + tableBytes;
    Bytes b;
    b.u8('B').u8('M').u32(offset + std::uint32_t(rowBytes * s.height)).u32(0).u32(offset);
    b.u32(std::uint32_t(s.headerSize))
        .u32(std::uint32_t(s.width))
        .u32(std::uint32_t(s.topDown ? -s.height : s.height))
        .u16(1)
        .u16(unsigned(s.bits));
    b.u32(0)
        .u32(std::uint32_t(rowBytes * s.height))
        .u32(2835)
        .u32(2835)
        .u32(s.colourCount == ~0u ? std::uint32_t(s.colours.size()) : s.colourCount)
        .u32(0);
    b.fill(std::size_t(s.headerSize - 40), 0);
    for (QRgb c : s.colours)
        b.u8(unsigned(qBlue(c))).u8(unsigned(qGreen(c))).u8(unsigned(qRed(c))).u8(s.reserved);
    for (int row = 0; row < s.height; ++row) {
        const int y = s.topDown ? row : s.height - 1 - row;
        int written = 0;
        for (int x = 0; x < s.width; ++x) {
            const int v = s.pixel(x, y);
            if (s.bits == 8) {
                b.u8(unsigned(v));
                written += 1;
            } else {
                b.u8(unsigned(v & 0xFF)).u8(unsigned(v >> 8 & 0xFF)).u8(unsigned(v >> 16 & 0xFF));
                written += 3;
            }
        }
        b.fill(std::size_t(rowBytes - written), 0);
    }
    return b.data();
}

inline QString writeFile(const QTemporaryDir& dir, const QString& name,
                         const std::vector<std::uint8_t>& bytes) {
    const QString path = dir.filePath(name);
    std::ofstream(path.toStdString(), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    return path;
}

} // namespace kptest
