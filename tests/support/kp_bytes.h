#pragma once

// Builds KP files byte by byte, straight from the layout tables and independently of the writer, so
// the reader and writer are checked against the format rather than against each other.

#include "document/kp_document.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace kptest {

class Bytes {
public:
    Bytes& u8(unsigned v) {
        m_data.push_back(std::uint8_t(v));
        return *this;
    }
    Bytes& u16(unsigned v) { return u8(v & 0xFF).u8(v >> 8 & 0xFF); }
    Bytes& u32(std::uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
    Bytes& tag(const char* t) {
        for (int i = 0; i < 4; ++i)
            u8(std::uint8_t(t[i]));
        return *this;
    }
    Bytes& fill(std::size_t n, std::uint8_t v) {
        m_data.insert(m_data.end(), n, v);
        return *this;
    }
    Bytes& raw(const std::vector<std::uint8_t>& v) {
        m_data.insert(m_data.end(), v.begin(), v.end());
        return *this;
    }
    Bytes& tile(const kp::Tile& t) {
        m_data.insert(m_data.end(), t.begin(), t.end());
        return *this;
    }
    const std::vector<std::uint8_t>& data() const { return m_data; }
    std::size_t size() const { return m_data.size(); }

private:
    std::vector<std::uint8_t> m_data;
};

// A bitmap info whose palette entry i is (blue, green, red, reserved) = (i, seed, 255 - i, 0).
inline std::vector<std::uint8_t> bitmapInfoBytes(std::int32_t height, std::uint8_t seed) {
    Bytes b;
    b.u32(40)
        .u32(32)
        .u32(std::uint32_t(height))
        .u16(1)
        .u16(8)
        .u32(0)
        .u32(1024)
        .u32(3000)
        .u32(3000)
        .u32(256)
        .u32(256);
    for (int i = 0; i < 256; ++i)
        b.u8(i).u8(seed).u8(255 - i).u8(0);
    return b.data();
}

inline kp::Tile patternTile(int seed) {
    kp::Tile t;
    for (std::size_t i = 0; i < t.size(); ++i)
        t[i] = std::uint8_t(i * 7 + std::size_t(seed) * 31);
    return t;
}

inline void terrainRecord(Bytes& b, const kp::Terrain& t, std::uint8_t typeCode) {
    b.tag("TIL1").u8(t.width).u8(t.height).u8(typeCode).u8(1);
    for (kp::TileRef r : t.ground)
        b.u16(std::uint16_t(r));
    for (kp::TileRef r : t.top)
        b.u16(std::uint16_t(r));
    for (std::uint8_t a : t.attributes)
        b.u8(a);
}

struct FileSpec {
    std::uint32_t word = 0;
    std::int32_t height = -32;
    std::uint8_t paletteSeed = 1;
    std::vector<kp::Tile> tiles;
    std::vector<kp::Terrain> terrains;
    std::uint8_t typeCode = 0;
};

inline std::vector<std::uint8_t> brixFile(const FileSpec& s) {
    Bytes b;
    b.tag("KTP0").u32(s.word).u32(std::uint32_t(s.tiles.size())).u32(std::uint32_t(s.terrains.size()));
    b.tag("BMIF").raw(bitmapInfoBytes(s.height, s.paletteSeed)).tag("BITS");
    for (const kp::Tile& t : s.tiles)
        b.tile(t);
    for (const kp::Terrain& t : s.terrains)
        terrainRecord(b, t, s.typeCode);
    return b.data();
}

// The game's layout: a block of blockLength bytes, then tiles each with a BMP header and a bitmap info
// whose palette seed is its index plus one.
inline std::vector<std::uint8_t> officialFile(const FileSpec& s, std::uint8_t blockLength) {
    Bytes b;
    b.tag("KTP0").u8(blockLength);
    for (unsigned i = 0; i < blockLength; ++i)
        b.u8(0xA0 + i);
    b.u16(unsigned(s.tiles.size()));
    for (std::size_t i = 0; i < s.tiles.size(); ++i) {
        b.u8('B').u8('M').u32(2102).u32(0).u32(1078);
        b.raw(bitmapInfoBytes(s.height, std::uint8_t(i + 1))).tile(s.tiles[i]);
    }
    b.u16(unsigned(s.terrains.size()));
    for (const kp::Terrain& t : s.terrains)
        terrainRecord(b, t, 3);
    return b.data();
}

inline kp::Terrain terrain(int w, int h, std::vector<kp::TileRef> ground, std::vector<kp::TileRef> top,
                           std::vector<std::uint8_t> attributes) {
    kp::Terrain t;
    t.width = std::uint8_t(w);
    t.height = std::uint8_t(h);
    t.ground = std::move(ground);
    t.top = std::move(top);
    t.attributes = std::move(attributes);
    return t;
}

} // namespace kptest
