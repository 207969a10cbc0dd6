#include "kp_writer.h"

#include "byte_order.h"
#include "file_io.h"

#include <array>
#include <cstring>
#include <string>

namespace kp {

namespace {

constexpr std::size_t kHeadBytes = 16 + 4 + BitmapInfo::kBytes + 4; // 1088

std::uint8_t* putLayer(std::uint8_t* p, const std::vector<TileRef>& layer) {
    for (TileRef ref : layer)
        p = putLe16(p, std::uint16_t(ref));
    return p;
}

// The file in three runs: the head, the tile bank as it lies in memory, and the terrain records.
// Writing the bank straight from the document saves copying the largest part of the file.
struct EncodedKp {
    std::vector<std::uint8_t> head;
    ByteSpan tiles;
    std::vector<std::uint8_t> records;

    std::array<ByteSpan, 3> pieces() const { return {head, tiles, records}; }
};

Status encodePieces(const KpDocument& doc, EncodedKp& out) {
    std::size_t recordBytes = 0;
    for (std::size_t i = 0; i < doc.terrains.size(); ++i) {
        const Terrain& t = doc.terrains[i];
        if (!t.isWellFormed())
            return Status::failure("terrain " + std::to_string(i) +
                                   " is damaged: its layers do not match its size");
        recordBytes += 8 + 5 * t.cellCount();
    }

    out.head.resize(kHeadBytes);
    std::uint8_t* p = out.head.data();
    p = putTag(p, "KTP0");
    p = putLe32(p, std::uint32_t(doc.terrainType));
    p = putLe32(p, std::uint32_t(doc.tiles.size()));
    p = putLe32(p, std::uint32_t(doc.terrains.size()));
    p = putTag(p, "BMIF");
    doc.bitmapInfo.encode(std::span<std::uint8_t, BitmapInfo::kBytes>(p, BitmapInfo::kBytes));
    p += BitmapInfo::kBytes;
    putTag(p, "BITS");

    out.tiles = {reinterpret_cast<const std::uint8_t*>(doc.tiles.data()), doc.tiles.size() * kTileBytes};

    out.records.resize(recordBytes);
    p = out.records.data();
    const std::uint8_t typeCode = terrainRecordTypeCode(doc.terrainType);
    for (const Terrain& t : doc.terrains) {
        p = putTag(p, "TIL1");
        *p++ = t.width;
        *p++ = t.height;
        *p++ = typeCode;
        *p++ = 1;
        p = putLayer(p, t.ground);
        p = putLayer(p, t.top);
        std::memcpy(p, t.attributes.data(), t.attributes.size());
        p += t.attributes.size();
    }
    return Status::success();
}

} // namespace

std::uint8_t terrainRecordTypeCode(std::int32_t terrainType) {
    return terrainType >= 0 && terrainType <= 2 ? std::uint8_t(terrainType) : 3;
}

Status encodeKp(const KpDocument& doc, std::vector<std::uint8_t>& out) {
    EncodedKp encoded;
    Status s = encodePieces(doc, encoded);
    out.clear();
    if (s.ok()) {
        for (ByteSpan piece : encoded.pieces())
            out.insert(out.end(), piece.begin(), piece.end());
    }
    return s;
}

Status writeKpFile(const std::filesystem::path& path, KpDocument& doc) {
    EncodedKp encoded;
    Status s = encodePieces(doc, encoded);
    if (s.ok())
        s = writeFileAtomically(path, encoded.pieces());
    if (s.ok()) {
        doc.loaded = true;
        doc.modified = false;
    }
    return s;
}

} // namespace kp
