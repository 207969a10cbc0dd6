#include "document/kp_writer.h"

#include "document/byte_order.h"
#include "document/file_io.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string>
#include <variant>

namespace kp {

namespace {

constexpr std::size_t kHeadBytes = 16 + 4 + BitmapInfo::kBytes + 4;
static_assert(kHeadBytes == kKpHeadBytes);

// The file as a list of runs written one after another: the head, the tile bank and every terrain's
// record head and layers, each straight from the document's memory. Only on a big-endian machine are
// the tile references turned into bytes first.
struct EncodedKp {
    std::vector<std::uint8_t> head;
    std::vector<std::array<std::uint8_t, 8>> recordHeads;
    std::vector<std::vector<std::uint8_t>> swappedLayers;
    std::vector<FilePiece> pieces;
};

ByteSpan layerBytes(const std::vector<TileRef>& layer, EncodedKp& out) {
    if constexpr (std::endian::native == std::endian::little) {
        return {reinterpret_cast<const std::uint8_t*>(layer.data()), layer.size() * sizeof(TileRef)};
    } else {
        std::vector<std::uint8_t>& bytes = out.swappedLayers.emplace_back(layer.size() * sizeof(TileRef));
        std::uint8_t* p = bytes.data();
        for (TileRef ref : layer)
            p = putLe16(p, std::uint16_t(ref));
        return bytes;
    }
}

// Tiles from copied on come from memory; those before it are copied from the file.
Status encodePieces(const KpDocument& doc, EncodedKp& out, const TilesOnFile& copied = {}) {
    for (std::size_t i = 0; i < doc.terrains.size(); ++i) {
        if (!doc.terrains[i].isWellFormed())
            return Status::failure("terrain " + std::to_string(i) +
                                   " is damaged: its layers do not match its size");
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

    // Every piece is listed only once all record heads exist, so none of them moves afterwards.
    const std::uint8_t typeCode = terrainRecordTypeCode(doc.terrainType);
    out.recordHeads.resize(doc.terrains.size());
    out.pieces.reserve(2 + doc.tiles.size() / TileBank::kChunkTiles + 1 + 4 * doc.terrains.size());
    out.pieces.push_back(ByteSpan(out.head));
    if (copied.tiles > 0)
        out.pieces.push_back(FileRange{copied.fd, kHeadBytes, copied.tiles * kTileBytes});
    std::size_t skip = copied.tiles;
    doc.tiles.forEachRun([&out, &skip](std::span<const Tile> run) {
        const std::size_t skipped = std::min(skip, run.size());
        skip -= skipped;
        if (skipped < run.size())
            out.pieces.push_back(ByteSpan(reinterpret_cast<const std::uint8_t*>(run.data() + skipped),
                                          (run.size() - skipped) * kTileBytes));
    });
    for (std::size_t i = 0; i < doc.terrains.size(); ++i) {
        const Terrain& t = doc.terrains[i];
        std::array<std::uint8_t, 8>& recordHead = out.recordHeads[i];
        putTag(recordHead.data(), "TIL1");
        recordHead[4] = t.width;
        recordHead[5] = t.height;
        recordHead[6] = typeCode;
        recordHead[7] = 1;
        out.pieces.push_back(ByteSpan(recordHead));
        out.pieces.push_back(layerBytes(t.ground, out));
        out.pieces.push_back(layerBytes(t.top, out));
        out.pieces.push_back(ByteSpan(t.attributes.get()));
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
        for (const FilePiece& piece : encoded.pieces) {
            const ByteSpan bytes = std::get<ByteSpan>(piece);
            out.insert(out.end(), bytes.begin(), bytes.end());
        }
    }
    return s;
}

Status writeKpFile(const std::filesystem::path& path, KpDocument& doc, Flush flush) {
    return writeKpFile(path, doc, flush, TilesOnFile{});
}

Status writeKpFile(const std::filesystem::path& path, KpDocument& doc, Flush flush, const TilesOnFile& from) {
    if (from.tiles > doc.tiles.size())
        return Status::failure("the document has fewer tiles than the file it was read from");
    EncodedKp encoded;
    Status s = encodePieces(doc, encoded, from);
    if (s.ok())
        s = writeFileAtomically(path, encoded.pieces, flush);
    if (s.ok()) {
        doc.loaded = true;
        doc.modified = false;
    }
    return s;
}

} // namespace kp
