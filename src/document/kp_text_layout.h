#pragma once

// Where the parts of a KP file lie, byte for byte, as the text form needs them: the tiles where they
// are stored, each terrain record's two bytes the reader skips, and whatever follows the last record.

#include "document/status.h"

#include <cstdint>
#include <span>
#include <vector>

namespace kp {

struct KpFileLayout {
    bool official = false;
    std::uint32_t word = 0;               // the four bytes at offset 4
    std::span<const std::uint8_t> block;  // official: the block after the length byte
    std::span<const std::uint8_t> info;   // the bitmap info (official: the last tile's), empty if none
    std::span<const std::uint8_t> header; // official: the last tile's 14-byte file header
    std::size_t tileCount = 0;
    const std::uint8_t* firstTile = nullptr; // brix: the first tile; official: the first tile record
    struct Terrain {
        int width, height;
        std::uint8_t typeCode, flag;
        const std::uint8_t* layers; // ground, top, attributes
    };
    std::vector<Terrain> terrains;
    std::span<const std::uint8_t> trailing;

    static constexpr std::size_t kOfficialHeaderBytes = 14;
    static constexpr std::size_t kInfoBytes = 1064;
    static constexpr std::size_t kOfficialRecord = kOfficialHeaderBytes + kInfoBytes + 1024;

    std::size_t tileStride() const { return official ? kOfficialRecord : 1024; }
    const std::uint8_t* tile(std::size_t i) const {
        return firstTile + i * tileStride() + (official ? kOfficialHeaderBytes + kInfoBytes : 0);
    }
    const std::uint8_t* tileRecord(std::size_t i) const { return firstTile + i * kOfficialRecord; }
};

// Finds the parts of the file, refusing what the KP reader refuses.
Status layOutKpFile(std::span<const std::uint8_t> file, KpFileLayout& layout);

} // namespace kp
