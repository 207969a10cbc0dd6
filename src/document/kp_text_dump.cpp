#include "document/kp_text.h"

#include "document/bitmap_info.h"
#include "document/byte_order.h"
#include "document/kp_text_layout.h"
#include "document/kp_writer.h"
#include "document/tile_hash.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <future>
#include <string>
#include <unordered_map>

namespace kp {

namespace {

// The 48 bits of the tile's hash its id spells.
std::uint64_t tileIdValue(std::span<const std::uint8_t, 1024> tile) {
    Tile t;
    std::memcpy(t.data(), tile.data(), kTileBytes);
    return tileHash(t) >> 16;
}

constexpr char kHex[] = "0123456789abcdef";

// Each byte's two digits, to write a byte with one copy.
struct HexPairs {
    char of[256][2];
    constexpr HexPairs() : of() {
        for (int b = 0; b < 256; ++b) {
            of[b][0] = kHex[b >> 4];
            of[b][1] = kHex[b & 15];
        }
    }
};
constexpr HexPairs kHexPairs;

// The eight digits of four bytes (as they lie in a little-endian word), first byte first, each byte's
// high digit first: the nibbles spread one to a byte, then each made a digit, all eight at once.
inline std::uint64_t hexDigits(std::uint32_t four) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    const auto spread = [](std::uint64_t v) {
        v = (v | v << 16) & 0x0000ffff0000ffffull;
        return (v | v << 8) & 0x00ff00ff00ff00ffull;
    };
    const std::uint64_t nibbles = spread((four >> 4) & 0x0f0f0f0fu) | spread(four & 0x0f0f0f0fu) << 8;
    const std::uint64_t letters = ((nibbles + 6 * kOnes) >> 4) & kOnes; // 1 where the nibble is 10 or more
    return nibbles + '0' * kOnes + letters * ('a' - '0' - 10);
}

// Text built in a buffer and handed on in pieces of about a megabyte.
class Out {
public:
    explicit Out(const TextWriter& write) : m_write(&write) { m_buffer.reserve(kPiece + 4096); }
    // Text kept whole rather than handed on, room made for about bytes of it.
    explicit Out(std::size_t bytes) : m_write(nullptr), m_keep(true) { m_buffer.reserve(bytes); }

    Out& operator<<(std::string_view s) {
        m_buffer.append(s);
        return *this;
    }
    Out& operator<<(char c) {
        m_buffer.push_back(c);
        return *this;
    }
    Out& number(std::int64_t n) {
        char digits[24];
        char* end = digits + sizeof digits;
        char* p = end;
        const bool negative = n < 0;
        std::uint64_t u = negative ? std::uint64_t(0) - std::uint64_t(n) : std::uint64_t(n);
        do {
            *--p = char('0' + u % 10);
            u /= 10;
        } while (u);
        if (negative)
            *--p = '-';
        m_buffer.append(p, end);
        return *this;
    }
    // A whole tile's 32 rows, each two spaces, 64 digits and a newline.
    Out& tileRows(const std::uint8_t* tile) {
        const std::size_t at = m_buffer.size();
        m_buffer.resize(at + 32 * 67);
        char* p = m_buffer.data() + at;
        for (int r = 0; r < 32; ++r, p += 67) {
            p[0] = p[1] = ' ';
            if constexpr (std::endian::native == std::endian::little) {
                for (int k = 0; k < 32; k += 4) {
                    std::uint32_t four;
                    std::memcpy(&four, tile + 32 * r + k, 4);
                    const std::uint64_t digits = hexDigits(four);
                    std::memcpy(p + 2 + 2 * k, &digits, 8);
                }
            } else {
                for (int k = 0; k < 32; ++k)
                    std::memcpy(p + 2 + 2 * k, kHexPairs.of[tile[32 * r + k]], 2);
            }
            p[66] = '\n';
        }
        return *this;
    }
    Out& hex(const std::uint8_t* bytes, std::size_t n) {
        const std::size_t at = m_buffer.size();
        m_buffer.resize(at + 2 * n);
        char* p = m_buffer.data() + at;
        for (std::size_t k = 0; k < n; ++k) {
            *p++ = kHex[bytes[k] >> 4];
            *p++ = kHex[bytes[k] & 15];
        }
        return *this;
    }
    // Hands on what has gathered once it is big enough; false once the writer has given up.
    bool flush(bool all = false) {
        if (m_keep || m_failed || (!all && m_buffer.size() < kPiece))
            return !m_failed;
        if (!m_buffer.empty() && !(*m_write)(m_buffer))
            m_failed = true;
        m_handedOn += m_buffer.size();
        m_buffer.clear();
        return !m_failed;
    }
    // How much text has been made.
    std::size_t made() const { return m_handedOn + m_buffer.size(); }
    std::string kept() && { return std::move(m_buffer); }

private:
    static constexpr std::size_t kPiece = std::size_t(1) << 20;
    const TextWriter* m_write;
    bool m_keep = false;
    std::string m_buffer;
    std::size_t m_handedOn = 0;
    bool m_failed = false;
};

// The ids' values of the tiles from first to last.
void tileIds(const KpFileLayout& l, std::size_t first, std::size_t last, std::uint64_t* keys) {
    for (std::size_t i = first; i < last; ++i)
        keys[i] = tileIdValue(std::span<const std::uint8_t, 1024>(l.tile(i), 1024));
}

// Every tile's name: its id, with ".N" for the N-th repeat of the same bytes. Repeats are counted by the
// id's value rather than its text. Reading and hashing the tiles is most of the work, so a second
// thread does half of it.
std::vector<std::string> tileNames(const KpFileLayout& l) {
    std::vector<std::uint64_t> keys(l.tileCount);
    const std::size_t half = l.tileCount / 2;
    auto later =
        std::async(std::launch::async, [&l, &keys, half] { tileIds(l, half, keys.size(), keys.data()); });
    tileIds(l, 0, half, keys.data());
    later.get();
    std::vector<std::string> names(l.tileCount);
    std::unordered_map<std::uint64_t, int> seen;
    seen.reserve(l.tileCount);
    for (std::size_t i = 0; i < l.tileCount; ++i) {
        std::string id(12, '0');
        for (int k = 0; k < 12; ++k)
            id[std::size_t(k)] = kHex[(keys[i] >> (4 * (11 - k))) & 15];
        if (const int repeat = seen[keys[i]]++; repeat > 0)
            id += '.' + std::to_string(repeat);
        names[i] = std::move(id);
    }
    return names;
}

void writeHead(Out& out, const KpFileLayout& l) {
    out << "kp-text 1\n";
    if (l.official) {
        out << "layout official\nblock";
        if (!l.block.empty()) {
            out << ' ';
            out.hex(l.block.data(), l.block.size());
        }
        out << '\n';
    } else {
        out << "layout brix\nword ";
        out.number(l.word) << '\n';
    }
    std::uint8_t zeros[KpFileLayout::kInfoBytes] = {};
    const std::uint8_t* info = l.info.empty() ? zeros : l.info.data();
    if (l.official) {
        out << "tile-file-header ";
        out.hex(l.header.empty() ? zeros : l.header.data(), KpFileLayout::kOfficialHeaderBytes) << '\n';
    }
    const BitmapInfo bi = BitmapInfo::decode(std::span<const std::uint8_t, BitmapInfo::kBytes>(info, 1064));
    const BitmapInfoHeader& h = bi.header;
    out << "bitmap-header ";
    out.number(h.size) << ' ';
    out.number(h.width) << ' ';
    out.number(h.height) << ' ';
    out.number(h.planes) << ' ';
    out.number(h.bitCount) << ' ';
    out.number(h.compression) << ' ';
    out.number(h.sizeImage) << ' ';
    out.number(h.xPelsPerMeter) << ' ';
    out.number(h.yPelsPerMeter) << ' ';
    out.number(h.clrUsed) << ' ';
    out.number(h.clrImportant) << '\n';
    for (int i = 0; i < 256; ++i) {
        const PaletteEntry& e = bi.palette[std::size_t(i)];
        const std::uint8_t rgb[] = {e.red, e.green, e.blue};
        out << "colour ";
        out.number(i) << ' ';
        out.hex(rgb, 3) << ' ';
        out.hex(&e.reserved, 1) << '\n';
    }
}

void writeTiles(Out& out, const KpFileLayout& l, const std::vector<std::string>& names) {
    for (std::size_t i = 0; i < l.tileCount; ++i) {
        out << "tile " << names[i] << '\n';
        if (l.official) {
            const std::uint8_t* record = l.tileRecord(i);
            if (std::memcmp(record, l.header.data(), l.header.size()) != 0) {
                out << "file-header ";
                out.hex(record, KpFileLayout::kOfficialHeaderBytes) << '\n';
            }
            const std::uint8_t* info = record + KpFileLayout::kOfficialHeaderBytes;
            if (std::memcmp(info, l.info.data(), l.info.size()) != 0) {
                out << "info ";
                out.hex(info, KpFileLayout::kInfoBytes) << '\n';
            }
        }
        out.tileRows(l.tile(i));
        if (!out.flush())
            return;
    }
}

// Writes count terrains from the record at on; once the text handed on reaches stopAt bytes (if it is
// not 0) it stops after the terrain it is at. Returns how many it wrote and the record after them.
struct TerrainsWritten {
    std::size_t count;
    const std::uint8_t* next;
};
TerrainsWritten writeTerrains(Out& out, const KpFileLayout& l, const std::vector<std::string>& names,
                              const std::uint8_t* at, std::size_t count, std::size_t stopAt = 0) {
    const std::uint8_t typeCode = terrainRecordTypeCode(std::int32_t(l.word));
    std::size_t written = 0;
    for (; written < count && (stopAt == 0 || out.made() < stopAt); ++written) {
        const KpFileLayout::Terrain t = KpFileLayout::terrainAt(at);
        at = t.next();
        out << "terrain ";
        out.number(t.width) << ' ';
        out.number(t.height);
        if (t.typeCode != typeCode || t.flag != 1) {
            out << " bytes ";
            out.number(t.typeCode) << ' ';
            out.number(t.flag);
        }
        out << '\n';
        const std::size_t cells = t.cells();
        const std::uint8_t* ground = t.layers;
        const std::uint8_t* top = ground + 2 * cells;
        const std::uint8_t* attributes = top + 2 * cells;
        const auto ref = [&out, &names](const std::uint8_t* r) {
            const std::int16_t tile = std::int16_t(getLe16(r));
            out << (tile < 0 ? std::string_view("-") : std::string_view(names[std::size_t(tile)]));
        };
        std::size_t k = 0;
        for (int row = 0; row < t.height; ++row)
            for (int c = 0; c < t.width; ++c, ++k) {
                out << "cell ";
                out.number(c) << ' ';
                out.number(row) << ' ';
                ref(ground + 2 * k);
                out << ' ';
                ref(top + 2 * k);
                out << ' ';
                out.number(attributes[k]) << '\n';
            }
        if (!out.flush())
            break;
    }
    return {written, at};
}

} // namespace

std::string tileTextId(std::span<const std::uint8_t, 1024> tile) {
    const std::uint64_t h = tileIdValue(tile);
    std::string id(12, '0');
    for (int k = 0; k < 12; ++k)
        id[std::size_t(k)] = kHex[(h >> (4 * (11 - k))) & 15];
    return id;
}

Status dumpKpText(std::span<const std::uint8_t> file, const TextWriter& write) {
    KpFileLayout l;
    if (Status s = layOutKpFile(file, l); !s.ok())
        return s;
    const std::vector<std::string> names = tileNames(l);
    // The terrains' text is made on a second thread while the tiles' is written, as far as about the
    // file's own size: a file of many terrains and few tiles has little to write alongside, and the
    // rest of its text is then written as it is made.
    const std::size_t stopAt = std::max(file.size(), std::size_t(1) << 20);
    auto terrains = std::async(std::launch::async, [&l, &names, stopAt] {
        std::size_t cells = 0;
        for (const std::uint8_t* at = l.firstTerrain; at != l.trailing.data();) {
            const KpFileLayout::Terrain t = KpFileLayout::terrainAt(at);
            cells += t.cells();
            at = t.next();
        }
        Out out(std::min(cells * 40 + l.terrainCount * 32, stopAt + (std::size_t(4) << 20)));
        const TerrainsWritten written = writeTerrains(out, l, names, l.firstTerrain, l.terrainCount, stopAt);
        return std::make_pair(std::move(out).kept(), written);
    });
    Out out(write);
    writeHead(out, l);
    writeTiles(out, l, names);
    auto [terrainText, written] = terrains.get();
    if (!out.flush(true) || (!terrainText.empty() && !write(terrainText)))
        return Status::failure("the text could not be written");
    terrainText = {};
    writeTerrains(out, l, names, written.next, l.terrainCount - written.count);
    for (std::size_t at = 0; at < l.trailing.size(); at += 32) {
        out << "trailing ";
        out.hex(l.trailing.data() + at, std::min<std::size_t>(32, l.trailing.size() - at)) << '\n';
    }
    out << "end\n";
    if (!out.flush(true))
        return Status::failure("the text could not be written");
    return Status::success();
}

} // namespace kp
