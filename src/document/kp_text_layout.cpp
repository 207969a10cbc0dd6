/*
 * Walks a KP file once from front to back and records where its parts lie, copying nothing: the
 * spans and pointers left in the layout point into the caller's bytes, which must outlive it. The
 * word at offset 4 picks one of two layouts; both branches leave at on the first terrain record.
 * Each size is checked before the bytes it covers are read, so at never passes size and size - at
 * cannot wrap.
 */
#include "document/kp_text_layout.h"

#include "document/byte_order.h"

#include <cstring>
#include <string>

namespace kp {

namespace {

Status shortFile(std::size_t size) {
    return Status::failure("the file ends early (it has " + std::to_string(size) + " bytes)");
}

} // namespace

Status layOutKpFile(std::span<const std::uint8_t> file, KpFileLayout& l) {
    const std::uint8_t* p = file.data();
    const std::size_t size = file.size();
    if (size < 4 || std::memcmp(p, "KTP0", 4) != 0)
        return Status::failure("not a KP file (it does not begin with \"KTP0\")");
    if (size < 8)
        return shortFile(size);
    l = KpFileLayout{};
    l.word = getLe32(p + 4);
    std::size_t at = 0;
    std::size_t terrainCount = 0;
    // Below 512 the four bytes are a plain word; otherwise the byte at offset 4 is a block length
    // and the block starts at offset 5.
    if (l.word < 512) {
        if (size < 1088)
            return shortFile(size);
        l.tileCount = getLe32(p + 8);
        terrainCount = getLe32(p + 12);
        if (std::memcmp(p + 16, "BMIF", 4) != 0)
            return Status::failure("the \"BMIF\" tag is missing at offset 16");
        if (std::memcmp(p + 1084, "BITS", 4) != 0)
            return Status::failure("the \"BITS\" tag is missing at offset 1084");
        l.info = file.subspan(20, KpFileLayout::kInfoBytes);
        l.firstTile = p + 1088;
        // Multiplied in 64 bits, since a 32-bit count times 1024 could wrap a 32-bit size_t.
        if (std::uint64_t(l.tileCount) * 1024 > size - 1088)
            return Status::failure("the file is too short for the " + std::to_string(l.tileCount) +
                                   " tiles it announces");
        at = 1088 + l.tileCount * 1024;
    } else {
        l.official = true;
        const std::size_t blockLength = p[4];
        if (size < 7 + blockLength)
            return shortFile(size);
        l.block = file.subspan(5, blockLength);
        l.tileCount = getLe16(p + 5 + blockLength);
        l.firstTile = p + 7 + blockLength;
        at = 7 + blockLength;
        if (l.tileCount * KpFileLayout::kOfficialRecord > size - at)
            return Status::failure("the file is too short for the " + std::to_string(l.tileCount) +
                                   " tiles it announces");
        at += l.tileCount * KpFileLayout::kOfficialRecord;
        // Without tiles, info and header stay empty, and the dump writes zeros for them.
        if (l.tileCount > 0) {
            const std::uint8_t* last = l.tileRecord(l.tileCount - 1);
            l.header = {last, KpFileLayout::kOfficialHeaderBytes};
            l.info = {last + KpFileLayout::kOfficialHeaderBytes, KpFileLayout::kInfoBytes};
        }
        if (size - at < 2)
            return shortFile(size);
        terrainCount = getLe16(p + at);
        at += 2;
    }
    // The smallest record, one cell, takes 8 + 5 = 13 bytes; dividing avoids an overflow.
    if (terrainCount > (size - at) / 13)
        return Status::failure("the file is too short for the " + std::to_string(terrainCount) +
                               " terrains it announces");
    l.firstTerrain = p + at;
    l.terrainCount = terrainCount;
    for (std::size_t i = 0; i < terrainCount; ++i) {
        const auto which = [i] { return "terrain " + std::to_string(i); };
        if (size - at < 8)
            return shortFile(size);
        if (std::memcmp(p + at, "TIL1", 4) != 0)
            return Status::failure(which() + " does not begin with \"TIL1\"");
        const KpFileLayout::Terrain t = KpFileLayout::terrainAt(p + at);
        if (t.width == 0 || t.height == 0)
            return Status::failure(which() + " has width or height 0");
        const std::size_t cells = t.cells();
        if (size - at - 8 < 5 * cells)
            return shortFile(size);
        // Ground and top are 2 * cells references of two bytes each; the attributes after them go
        // unchecked. A 2 by 3 terrain has 12 references in a 38-byte record. -1 means no tile, and
        // the dump indexes its names by the others without checking again.
        for (std::size_t k = 0; k < 2 * cells; ++k) {
            const int ref = std::int16_t(getLe16(t.layers + 2 * k));
            if (ref < -1 || ref >= std::int64_t(l.tileCount))
                return Status::failure(which() + " refers to a tile the file does not have (it has " +
                                       std::to_string(l.tileCount) + " tiles)");
        }
        at += 8 + 5 * cells;
    }
    // Even when empty, this begins where the last record ends, which the dump's walk over the
    // terrains uses as its stop.
    l.trailing = file.subspan(at);
    return Status::success();
}

} // namespace kp
