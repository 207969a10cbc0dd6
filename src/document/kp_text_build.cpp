#include "document/kp_text.h"

#include "document/byte_order.h"
#include "document/kp_text_builder.h"

#include <algorithm>
#include <future>
#include <string>

namespace kp {

namespace {

constexpr std::size_t kFileHeaderBytes = 14;

} // namespace

void TextBuilder::run() {
    if (!m_rewrite)
        countBlocks();
    m_out.reserve(2 * kPiece);
    head();
    // The game's layout is rare and small; the editor's gets its terrains read on a second thread while
    // this one reads the tiles.
    std::future<TerrainsAhead> ahead;
    if (!m_official)
        if (const std::size_t start = findTerrains(text(), pos()); start != std::string_view::npos)
            ahead = std::async(std::launch::async, [text = text(), start, rewrite = m_rewrite, word = m_word,
                                                    count = m_terrainsAhead] {
                return readAhead(text, start, rewrite, word, count);
            });
    tiles();
    peek();
    bool adopted = false;
    if (ahead.valid()) {
        TerrainsAhead terrainsRead = ahead.get();
        adopted = adopt(terrainsRead);
    }
    if (!adopted)
        terrains();
    while (peek().starts_with("trailing ")) {
        if (!appendHex(peek().substr(9), m_out))
            fail("\"trailing\" and hexadecimal bytes");
        take();
    }
    expectExactly("end");
    if (hasLine()) {
        peek();
        fail("nothing after \"end\"");
    }
    if (!m_sink(m_out))
        throw TextStopped{};
    if (m_rewrite)
        writeCounts();
}

// Without a count ahead, the counts go over the placeholders once the rest is written.
void TextBuilder::writeCounts() {
    std::uint8_t counts[8];
    if (m_official) {
        putLe16(counts, std::uint16_t(m_tileCount));
        putLe16(counts + 2, std::uint16_t(m_terrainCount));
        if (!(*m_rewrite)(m_tileCountAt, {counts, 2}) || !(*m_rewrite)(m_terrainCountAt, {counts + 2, 2}))
            throw TextStopped{};
    } else {
        putLe32(counts, std::uint32_t(m_tileCount));
        putLe32(counts + 4, std::uint32_t(m_terrainCount));
        if (!(*m_rewrite)(m_tileCountAt, {counts, 8}))
            throw TextStopped{};
    }
}

// The counts of tiles and terrains go before them in the file, so they are counted first: the
// lines that begin with "tile " and "terrain ". The parse checks the rest of each block.
// Neither tile rows nor cell lines hold a "t", so the search jumps from one such line to the next.
void TextBuilder::countBlocks() {
    const std::string_view all = text();
    for (std::size_t at = all.find('t'); at != std::string_view::npos; at = all.find('t', at + 1)) {
        if (at > 0 && all[at - 1] != '\n')
            continue;
        const std::string_view rest = all.substr(at);
        m_tilesAhead += rest.starts_with("tile ");
        m_terrainsAhead += rest.starts_with("terrain ");
    }
}

// The common lines read straight from the text; anything unusual (a mistake, a comment, a carriage
// return) is left to the careful path, which also words the mistake.
// A whole tile's 32 rows at once, when every one is as dump writes it.
bool TextBuilder::fastTile() {
    constexpr std::size_t kRow = 67, kRows = 32;
    if (text().size() - pos() < kRows * kRow)
        return false;
    const char* p = text().data() + pos();
    // The text of a later tile is asked for now, so that it is in the caches by the time it is read.
    constexpr std::size_t kAhead = 4 * kRows * kRow;
    if (text().size() - pos() > kAhead + kRows * kRow)
        for (std::size_t b = 0; b < kRows * kRow; b += 64)
            __builtin_prefetch(p + kAhead + b);
    for (std::size_t r = 0; r < kRows; ++r)
        if (p[r * kRow] != ' ' || p[r * kRow + 1] != ' ' || p[r * kRow + 66] != '\n')
            return false;
    const std::size_t at = m_out.size();
    m_out.resize(at + 1024);
    bool ok = true;
    for (std::size_t r = 0; r < kRows; ++r)
        ok &= decodeHex(p + r * kRow + 2, 32, m_out.data() + at + 32 * r);
    if (!ok) {
        m_out.resize(at);
        return false;
    }
    skip(kRows * kRow, kRows);
    return true;
}

bool TextBuilder::fastRow() {
    const char* p = text().data() + pos();
    if (text().size() - pos() < 67 || p[0] != ' ' || p[1] != ' ' || p[66] != '\n' ||
        !appendHex(std::string_view(p + 2, 64), m_out))
        return false;
    skip(67, 1);
    return true;
}

// Hands the bytes made so far on once there are enough of them.
void TextBuilder::pass() {
    if (m_ahead || m_out.size() < kPiece)
        return;
    if (!m_flushed)
        std::copy_n(m_out.begin(), m_head.size(), m_head.begin());
    m_flushed = true;
    if (!m_sink(m_out))
        throw TextStopped{};
    m_written += m_out.size();
    m_out.clear();
}

void TextBuilder::head() {
    expectExactly("kp-text 1");
    const std::string_view layout = peek();
    if (layout == "layout official")
        m_official = true;
    else if (layout != "layout brix")
        fail("\"layout brix\" or \"layout official\"");
    take();
    std::array<std::string_view, 2> w;
    m_out.insert(m_out.end(), {'K', 'T', 'P', '0'});
    if (m_official) {
        m_blockLine = line() + 1;
        const std::string_view blockLine = peek();
        const std::size_t n = splitWords(blockLine, w);
        std::vector<std::uint8_t> block;
        if (n < 1 || n > 2 || w[0] != "block" || (n == 2 && !appendHex(w[1], block)) || block.size() > 255)
            fail("\"block\" and at most 255 bytes in hexadecimal");
        take();
        m_out.push_back(std::uint8_t(block.size()));
        m_out.insert(m_out.end(), block.begin(), block.end());
        m_tileCountAt = m_out.size();
        m_out.resize(m_out.size() + 2);
        putLe16(m_out.data() + m_tileCountAt, std::uint16_t(m_tilesAhead));
        hexLine("tile-file-header", kFileHeaderBytes, m_fileHeader);
    } else {
        std::uint32_t word = 0;
        if (splitWords(peek(), w) != 2 || w[0] != "word" || !textNumber(w[1], word) || word >= 512)
            fail("\"word\" and a number below 512");
        take();
        m_out.resize(m_out.size() + 4);
        putLe32(m_out.data() + 4, word);
        m_word = word;
        m_tileCountAt = m_out.size();
        m_out.resize(m_out.size() + 8);
        putLe32(m_out.data() + 8, std::uint32_t(m_tilesAhead));
        putLe32(m_out.data() + 12, std::uint32_t(m_terrainsAhead));
        m_out.insert(m_out.end(), {'B', 'M', 'I', 'F'});
    }
    bitmapInfo();
    if (!m_official) {
        m_out.insert(m_out.end(), m_info.begin(), m_info.end());
        m_out.insert(m_out.end(), {'B', 'I', 'T', 'S'});
    }
}

void TextBuilder::bitmapInfo() {
    std::array<std::string_view, 12> w;
    BitmapInfoHeader h;
    if (splitWords(peek(), w) != 12 || w[0] != "bitmap-header" || !textNumber(w[1], h.size) ||
        !textNumber(w[2], h.width) || !textNumber(w[3], h.height) || !textNumber(w[4], h.planes) ||
        !textNumber(w[5], h.bitCount) || !textNumber(w[6], h.compression) || !textNumber(w[7], h.sizeImage) ||
        !textNumber(w[8], h.xPelsPerMeter) || !textNumber(w[9], h.yPelsPerMeter) ||
        !textNumber(w[10], h.clrUsed) || !textNumber(w[11], h.clrImportant))
        fail("\"bitmap-header\" and its 11 numbers");
    take();
    BitmapInfo info;
    info.header = h;
    for (int i = 0; i < 256; ++i) {
        std::array<std::string_view, 4> c;
        std::vector<std::uint8_t> rgb, reserved;
        int index = -1;
        if (splitWords(peek(), c) != 4 || c[0] != "colour" || !textNumber(c[1], index) || index != i ||
            c[2].size() != 6 || !appendHex(c[2], rgb) || c[3].size() != 2 || !appendHex(c[3], reserved))
            fail("\"colour " + std::to_string(i) + " RRGGBB RESERVED\" (hexadecimal)");
        take();
        info.palette[std::size_t(i)] = {rgb[2], rgb[1], rgb[0], reserved[0]};
    }
    info.encode(std::span<std::uint8_t, kInfoBytes>(m_info.data(), kInfoBytes));
}

void TextBuilder::tiles() {
    std::array<std::string_view, 3> w;
    while (peek().starts_with("tile ")) {
        if (splitWords(peek(), w) != 2 || w[1] == "-")
            fail("\"tile\" and an id without spaces");
        if (m_official && m_tileCount == 65535)
            fail("no more tiles (the official layout holds at most 65535)");
        if (!m_ids.add(w[1], std::int32_t(m_tileCount)))
            fail("a tile id not used before (\"" + std::string(w[1]) + "\" is)");
        take();
        if (m_official) {
            std::vector<std::uint8_t> header, info;
            if (peek().starts_with("file-header "))
                hexLine("file-header", kFileHeaderBytes, header);
            if (peek().starts_with("info "))
                hexLine("info", kInfoBytes, info);
            const auto& h = header.empty() ? m_fileHeader : header;
            m_out.insert(m_out.end(), h.begin(), h.end());
            if (info.empty())
                m_out.insert(m_out.end(), m_info.begin(), m_info.end());
            else
                m_out.insert(m_out.end(), info.begin(), info.end());
        }
        for (int r = fastTile() ? 32 : 0; r < 32; ++r) {
            if (fastRow())
                continue;
            const std::string_view row = peek();
            if (row.size() != 66 || row[0] != ' ' || row[1] != ' ' || !appendHex(row.substr(2), m_out))
                fail("row " + std::to_string(r) + " of the tile: two spaces and 64 hexadecimal digits");
            take();
        }
        ++m_tileCount;
        pass();
    }
    if (!m_rewrite && m_tileCount != m_tilesAhead)
        fail("a \"terrain\" line, \"trailing\" or \"end\"");
    if (m_official) {
        m_terrainCountAt = m_written + m_out.size();
        m_out.resize(m_out.size() + 2);
        putLe16(m_out.data() + m_out.size() - 2, std::uint16_t(m_terrainsAhead));
    }
}

// In the game's layout the four bytes at offset 4 are the block's length and first bytes, and with a
// short block the tile count and what follows it: only once both counts are known are all four.
void TextBuilder::checkOfficialWord() {
    if (!m_flushed)
        std::copy_n(m_out.begin(), m_head.size(), m_head.begin());
    std::uint8_t counts[4];
    putLe16(counts, std::uint16_t(m_tileCount));
    putLe16(counts + 2, std::uint16_t(m_terrainCount));
    for (std::size_t k = 0; k < 2; ++k) {
        if (m_tileCountAt + k < m_head.size())
            m_head[m_tileCountAt + k] = counts[k];
        if (m_terrainCountAt + k < m_head.size())
            m_head[m_terrainCountAt + k] = counts[2 + k];
    }
    if (getLe32(m_head.data() + 4) < 512)
        throw TextMistake{m_blockLine,
                          "a block whose first bytes make the four bytes at offset 4 read 512 or "
                          "more, as the official layout needs"};
}

Status buildKpText(std::string_view text, const ByteSink& write, const HeadRewriter* rewrite) {
    try {
        TextBuilder(text, write, rewrite).run();
    } catch (const TextMistake& m) {
        return Status::failure("line " + std::to_string(m.line) + ": expected " + m.expected);
    } catch (const TextStopped&) {
        return Status::failure("the file could not be written");
    }
    return Status::success();
}

Status buildKpText(std::string_view text, ByteBuffer& out) {
    out.clear();
    const HeadRewriter rewrite = [&out](std::uint64_t offset, std::span<const std::uint8_t> bytes) {
        if (offset + bytes.size() > out.size())
            return false;
        std::copy(bytes.begin(), bytes.end(), out.begin() + std::ptrdiff_t(offset));
        return true;
    };
    Status s = buildKpText(
        text,
        [&out](std::span<const std::uint8_t> piece) {
            out.insert(out.end(), piece.begin(), piece.end());
            return true;
        },
        &rewrite);
    if (!s.ok())
        out.clear();
    return s;
}

} // namespace kp
