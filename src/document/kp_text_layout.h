#pragma once

// Where the parts of a KP file lie, byte for byte, as the text form needs them: the tiles where they
// are stored, each terrain record's two bytes the reader skips, and whatever follows the last record.

#include "document/status.h"

#include <cstdint>
#include <span>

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

        std::size_t cells() const { return std::size_t(width) * std::size_t(height); }
        // The record that follows this one.
        const std::uint8_t* next() const { return layers + 5 * cells(); }
    };
    // The terrain records, one after the other from the first; read as they are needed rather than
    // kept, which for a file of many tiny terrains would cost several times the file.
    const std::uint8_t* firstTerrain = nullptr;
    std::size_t terrainCount = 0;
    static Terrain terrainAt(const std::uint8_t* record) {
        return {record[4], record[5], record[6], record[7], record + 8};
    }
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
