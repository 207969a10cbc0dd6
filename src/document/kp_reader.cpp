/*
 * Reads a KP file from memory, from disk or from part of a larger source into a KpDocument. All
 * three entry points end in readFrom, which runs a Parser once over a ByteSource. The word after
 * the file tag chooses between the two head layouts, and both lead to the same terrain parser.
 * Tiles must come before terrains, because cell references are checked against the finished bank.
 * Tiles and terrains gather in the parser and move to the document only on success, then the bank
 * is compacted.
 */
#include "document/kp_reader.h"

#include "document/byte_order.h"
#include "document/byte_source.h"
#include "document/compaction.h"

#include <bit>
#include <cstring>
#include <string>

namespace kp {

namespace {

// The four bytes at offset 4 are a small number in one layout, but a block's length and first
// bytes in the other. A length of 5 followed by 2, 0, 0 reads as 517, so it counts as official.
constexpr std::uint32_t kOfficialWordFrom = 512;
constexpr std::size_t kOfficialHeaderBytes = 14;
constexpr std::size_t kOfficialTileRecord = kOfficialHeaderBytes + BitmapInfo::kBytes + kTileBytes; // 2102
// The 8 bytes before the layers, plus one cell: two 2-byte references and an attribute byte.
constexpr std::size_t kSmallestTerrainRecord = 8 + 5;

std::string number(std::uint64_t n) {
    return std::to_string(n);
}

// Needs at least BitmapInfo::kBytes bytes and ignores the rest, so the official path can pass the
// remainder of a tile record.
BitmapInfo decodeBitmapInfo(std::span<const std::uint8_t> bytes) {
    return BitmapInfo::decode(bytes.first<BitmapInfo::kBytes>());
}

class Parser {
public:
    Parser(ByteSource& in, KpDocument& doc) : m_in(in), m_doc(doc) {}

    // Turns a ShortInput thrown anywhere below into a failure status; other exceptions pass
    // through. After a failure, tiles and terrains may be partly filled.
    Status run(KpVariant& variant) {
        try {
            return parse(variant);
        } catch (const ShortInput& e) {
            return Status::failure("the file ends early (it has " + number(e.size()) + " bytes)");
        }
    }

    TileBank tiles;
    std::vector<Terrain> terrains;

private:
    Status parse(KpVariant& variant) {
        // The length is tested first so that a file under four bytes is reported as not being a KP
        // file.
        if (!m_in.has(4) || !m_in.tag("KTP0"))
            return Status::failure("not a KP file (it does not begin with \"KTP0\")");
        const std::uint32_t word = m_in.u32();
        m_doc.terrainType = std::int32_t(word);

        std::uint32_t terrainCount = 0;
        Status s = Status::success();
        if (word < kOfficialWordFrom) {
            variant = KpVariant::Brix;
            s = parseBrixHead(terrainCount);
        } else {
            variant = KpVariant::Official;
            s = parseOfficialHead(terrainCount);
        }
        if (!s.ok())
            return s;
        return parseTerrains(terrainCount);
    }

    Status parseBrixHead(std::uint32_t& terrainCount) {
        const std::uint32_t tileCount = m_in.u32();
        terrainCount = m_in.u32();
        if (!m_in.tag("BMIF"))
            return Status::failure("the \"BMIF\" tag is missing at offset 16");
        m_doc.bitmapInfo = decodeBitmapInfo(m_in.take(BitmapInfo::kBytes));
        if (!m_in.tag("BITS"))
            return Status::failure("the \"BITS\" tag is missing at offset 1084");
        // The product is taken in 64 bits: 4194304 tiles of 1024 bytes make 2^32, which would wrap
        // to 0 in 32 bits and pass the check.
        if (!m_in.has(std::uint64_t(tileCount) * kTileBytes))
            return tooShortFor(tileCount, "tiles");
        // Fills the bank's own memory, which relies on Tiles lying back to back with kTileBytes
        // each and no padding.
        tiles.appendFilled(tileCount, [this](Tile* first, std::size_t n) {
            m_in.read(reinterpret_cast<std::uint8_t*>(first), n * kTileBytes);
        });
        return Status::success();
    }

    Status parseOfficialHead(std::uint32_t& terrainCount) {
        // Goes back over the word already read, since here its first byte is the length of a block
        // to skip and the tile count follows that block.
        m_in.seek(4);
        m_in.skip(m_in.u8());
        const std::uint16_t tileCount = m_in.u16();
        if (!m_in.has(std::uint64_t(tileCount) * kOfficialTileRecord))
            return tooShortFor(tileCount, "tiles");
        // Declared outside the callback so that the last tile's record is still at hand
        // afterwards. With no tiles it stays empty and the document's bitmap info is left alone.
        std::span<const std::uint8_t> record;
        tiles.appendFilled(tileCount, [this, &record](Tile* first, std::size_t n) {
            for (Tile* tile = first; tile != first + n; ++tile) {
                record = m_in.take(kOfficialTileRecord);
                std::memcpy(tile->data(), record.data() + kOfficialHeaderBytes + BitmapInfo::kBytes,
                            kTileBytes);
            }
        });
        // Each tile record carries a bitmap info; the last one is the one that stays.
        if (tileCount > 0)
            m_doc.bitmapInfo = decodeBitmapInfo(record.subspan(kOfficialHeaderBytes));
        terrainCount = m_in.u16();
        return Status::success();
    }

    Status parseTerrains(std::uint32_t count) {
        // Bounds the reserve below by the bytes present. Larger terrains can still run short
        // later, which the layer reads detect.
        if (!m_in.has(std::uint64_t(count) * kSmallestTerrainRecord))
            return tooShortFor(count, "terrains");
        terrains.reserve(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            Status s = parseTerrain(i);
            if (!s.ok())
                return s;
        }
        return Status::success();
    }

    // A 3 by 2 terrain takes 38 bytes: 8 up front, 12 for each layer and 6 attributes.
    Status parseTerrain(std::uint32_t index) {
        const std::string which = "terrain " + number(index);
        if (!m_in.tag("TIL1"))
            return Status::failure(which + " does not begin with \"TIL1\"");
        const int width = m_in.u8();
        const int height = m_in.u8();
        m_in.skip(2);
        if (width == 0 || height == 0)
            return Status::failure(which + " has width or height 0");
        // Appended before its cells are read, so a failure leaves an incomplete terrain here,
        // which readFrom never hands to the document.
        Terrain& t = terrains.emplace_back();
        t.width = std::uint8_t(width);
        t.height = std::uint8_t(height);
        const std::size_t cells = t.cellCount();
        for (auto* layer : {&t.ground, &t.top}) {
            if (!readLayer(*layer, cells))
                return Status::failure(which + " refers to a tile the file does not have (it has " +
                                       number(tiles.size()) + " tiles)");
        }
        auto attributes = m_in.take(cells);
        t.attributes.assign(attributes.begin(), attributes.end());
        return Status::success();
    }

    // False when a reference is below -1 or past the end of the bank. On a little-endian machine the
    // file's bytes are the layer's memory, so they are read straight into place.
    bool readLayer(SharedVector<TileRef>& shared, std::size_t cells) {
        // Tested before the layer is allocated.
        if (!m_in.has(2 * cells))
            throw ShortInput(m_in.size());
        shared.assign(cells, kNoTile);
        const std::span<TileRef> layer = shared.edit();
        if constexpr (std::endian::native == std::endian::little) {
            m_in.read(reinterpret_cast<std::uint8_t*>(layer.data()), 2 * cells);
        } else {
            auto bytes = m_in.take(2 * cells);
            for (std::size_t k = 0; k < cells; ++k)
                layer[k] = TileRef(getLe16(&bytes[2 * k]));
        }
        // With 10 tiles, references -1 to 9 pass, while -2 and 10 fail. With an empty bank only -1
        // passes.
        const int limit = int(tiles.size());
        bool valid = true;
        for (TileRef ref : layer)
            valid &= ref >= kNoTile && ref < limit;
        return valid;
    }

    Status tooShortFor(std::uint64_t count, const char* what) const {
        return Status::failure("the file is too short for the " + number(count) + " " + what +
                               " it announces");
    }

    ByteSource& m_in;
    KpDocument& m_doc;
};

Status readFrom(ByteSource& in, KpDocument& doc, KpVariant* variant) {
    Parser parser(in, doc);
    KpVariant found = KpVariant::Brix;
    Status s = parser.run(found);
    if (!s.ok()) {
        doc.makeEmpty();
        return s;
    }
    doc.tiles = std::move(parser.tiles);
    doc.terrains = std::move(parser.terrains);
    // Needs both in place, since cells name tiles by their position in the bank.
    compactTileBank(doc.tiles, doc.terrains);
    doc.loaded = true;
    doc.modified = false;
    // On failure the caller's variant is not touched.
    if (variant)
        *variant = found;
    return s;
}

} // namespace

Status readKpFrom(ByteSource& in, KpDocument& doc, KpVariant* variant) {
    // The parser seeks to absolute offset 4, so the tail makes the current offset count as 0.
    TailSource tail(in, in.offset());
    return readFrom(tail, doc, variant);
}

Status readKp(std::span<const std::uint8_t> bytes, KpDocument& doc, KpVariant* variant) {
    SpanSource in(bytes);
    return readFrom(in, doc, variant);
}

Status readKpFile(const std::filesystem::path& path, KpDocument& doc, KpVariant* variant) {
    std::unique_ptr<FileSource> in;
    Status s = FileSource::open(path, in);
    if (!s.ok()) {
        // readFrom is not reached here, so the document is emptied to match its failures.
        doc.makeEmpty();
        return s;
    }
    return readFrom(*in, doc, variant);
}

} // namespace kp
