/*
 * Lays a document out as a fixed head, the tile bank and one TIL1 record per terrain. produceKp
 * alone decides the order of the bytes and hands them out in batches of pieces; encodeKp collects
 * those in a vector, while writeKpFile passes them on to the file writer. Both run checkTerrains
 * first, because a record stores only width and height and a reader must derive the layers'
 * lengths from them.
 */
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

// Four words (KTP0, terrain type, tile count, terrain count), the BMIF tag, the bitmap info and
// the BITS tag. produceKp also uses this as the offset of the tiles in a file it copies from.
constexpr std::size_t kHeadBytes = 16 + 4 + BitmapInfo::kBytes + 4;
static_assert(kHeadBytes == kKpHeadBytes);

// A record smaller than this is copied into a buffer with its neighbours; a larger one's layers are written
// straight from the document's memory.
constexpr std::size_t kCopiedRecordBelow = 4096;
// How much the buffer of small records gathers before it is written: the memory a save of millions of tiny
// terrains needs beyond the document, whatever their number.
constexpr std::size_t kBufferBytes = std::size_t(1) << 20;

Status checkTerrains(const KpDocument& doc) {
    for (std::size_t i = 0; i < doc.terrains.size(); ++i) {
        if (!doc.terrains[i].isWellFormed())
            return Status::failure("terrain " + std::to_string(i) +
                                   " is damaged: its layers do not match its size");
    }
    return Status::success();
}

void appendLayer(std::vector<std::uint8_t>& out, std::span<const TileRef> layer) {
    const std::size_t at = out.size();
    out.resize(at + layer.size() * sizeof(TileRef));
    if constexpr (std::endian::native == std::endian::little) {
        // An empty span may have a null pointer, which memcpy must not be given even for zero
        // bytes.
        if (!layer.empty())
            std::memcpy(out.data() + at, layer.data(), layer.size() * sizeof(TileRef));
    } else {
        std::uint8_t* p = out.data() + at;
        for (TileRef ref : layer)
            p = putLe16(p, std::uint16_t(ref));
    }
}

// Hands the file to write in order, a batch at a time: the head and the tile bank (the tiles before
// copied.tiles as a run of the file they were read from), then the terrain records, small ones gathered
// into a buffer and large ones' layers straight from memory.
bool produceKp(const KpDocument& doc, const TilesOnFile& copied, const PieceWriter& write) {
    std::array<std::uint8_t, kHeadBytes> head{};
    std::uint8_t* p = head.data();
    p = putTag(p, "KTP0");
    p = putLe32(p, std::uint32_t(doc.terrainType));
    p = putLe32(p, std::uint32_t(doc.tiles.size()));
    p = putLe32(p, std::uint32_t(doc.terrains.size()));
    p = putTag(p, "BMIF");
    doc.bitmapInfo.encode(std::span<std::uint8_t, BitmapInfo::kBytes>(p, BitmapInfo::kBytes));
    p += BitmapInfo::kBytes;
    putTag(p, "BITS");

    std::vector<FilePiece> batch;
    batch.reserve(2 + doc.tiles.size() / TileBank::kChunkTiles + 1);
    batch.push_back(ByteSpan(head));
    // Only tiles are taken from the old file; its head is written anew, since the counts may have
    // changed.
    if (copied.tiles > 0)
        batch.push_back(FileRange{copied.fd, kHeadBytes, copied.tiles * kTileBytes});
    // Tiles already covered by the file range are passed over run by run. With 5000 copied and
    // runs of 4096, the first run adds no piece and the second starts at its tile 904.
    std::size_t skip = copied.tiles;
    doc.tiles.forEachRun([&batch, &skip](std::span<const Tile> run) {
        const std::size_t skipped = std::min(skip, run.size());
        skip -= skipped;
        if (skipped < run.size())
            batch.push_back(ByteSpan(reinterpret_cast<const std::uint8_t*>(run.data() + skipped),
                                     (run.size() - skipped) * kTileBytes));
    });
    if (!write(batch))
        return false;

    const std::uint8_t typeCode = terrainRecordTypeCode(doc.terrainType);
    std::vector<std::uint8_t> buffer;
    // A small record or a lone record head is added only while the buffer is below kBufferBytes,
    // so on little-endian machines it never outgrows this.
    buffer.reserve(kBufferBytes + kCopiedRecordBelow);
    for (const Terrain& t : doc.terrains) {
        const std::uint8_t recordHead[8] = {'T', 'I', 'L', '1', t.width, t.height, typeCode, 1};
        const std::size_t cells = t.cellCount();
        // A cell takes 5 bytes: two 2-byte tile references and one attribute byte. So 817 cells
        // (4093 bytes) are copied and 818 (4098) are not. Big-endian machines copy every record,
        // as the references must be swapped.
        const bool copy = std::endian::native != std::endian::little || 8 + 5 * cells < kCopiedRecordBelow;
        // Large records put their head here too, behind any small records still waiting, so one
        // batch keeps everything in file order.
        buffer.insert(buffer.end(), std::begin(recordHead), std::end(recordHead));
        if (copy) {
            appendLayer(buffer, t.ground);
            appendLayer(buffer, t.top);
            buffer.insert(buffer.end(), t.attributes.begin(), t.attributes.end());
            if (buffer.size() < kBufferBytes)
                continue;
            batch.assign({ByteSpan(buffer)});
        } else {
            const auto asBytes = [](std::span<const TileRef> layer) {
                return ByteSpan(reinterpret_cast<const std::uint8_t*>(layer.data()), layer.size() * sizeof(TileRef));
            };
            batch.assign({ByteSpan(buffer), asBytes(t.ground), asBytes(t.top), ByteSpan(t.attributes.get())});
        }
        if (!write(batch))
            return false;
        // Cleared only after the write, because the batch's first piece points into this memory.
        buffer.clear();
    }
    // Writes the small records left over; the buffer is empty when the last record was already
    // written.
    batch.assign({ByteSpan(buffer)});
    return write(batch);
}

} // namespace

std::uint8_t terrainRecordTypeCode(std::int32_t terrainType) {
    return terrainType >= 0 && terrainType <= 2 ? std::uint8_t(terrainType) : 3;
}

Status encodeKp(const KpDocument& doc, std::vector<std::uint8_t>& out) {
    out.clear();
    Status s = checkTerrains(doc);
    if (!s.ok())
        return s;
    // The same sum produceKp writes, so the vector is allocated once; a 10 by 10 terrain adds 508
    // bytes.
    std::size_t bytes = kHeadBytes + doc.tiles.size() * kTileBytes;
    for (const Terrain& t : doc.terrains)
        bytes += 8 + 5 * t.cellCount();
    out.reserve(bytes);
    produceKp(doc, TilesOnFile{}, [&out](std::span<const FilePiece> batch) {
        for (const FilePiece& piece : batch) {
            // The empty TilesOnFile means no FileRange is ever produced, so each piece is a
            // ByteSpan.
            const ByteSpan bytes = std::get<ByteSpan>(piece);
            out.insert(out.end(), bytes.begin(), bytes.end());
        }
        return true;
    });
    return s;
}

Status writeKpFile(const std::filesystem::path& path, KpDocument& doc, Flush flush) {
    return writeKpFile(path, doc, flush, TilesOnFile{});
}

Status writeKpFile(const std::filesystem::path& path, KpDocument& doc, Flush flush, const TilesOnFile& from) {
    // More copied tiles than the document holds would contradict the tile count in the head.
    if (from.tiles > doc.tiles.size())
        return Status::failure("the document has fewer tiles than the file it was read from");
    Status s = checkTerrains(doc);
    if (s.ok())
        s = writeFileAtomicallyInBatches(
            path, [&doc, &from](const PieceWriter& write) { return produceKp(doc, from, write); }, flush);
    if (s.ok()) {
        doc.loaded = true;
        doc.modified = false;
    }
    return s;
}

} // namespace kp
