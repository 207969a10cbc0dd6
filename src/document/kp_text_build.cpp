#include "document/kp_text.h"

#include "document/bitmap_info.h"
#include "document/byte_order.h"
#include "document/kp_text_reading.h"
#include "document/kp_writer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <future>
#include <limits>
#include <string>
#include <utility>

namespace kp {

namespace {

constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::size_t kInfoBytes = BitmapInfo::kBytes;

// Thrown when the sink gives up.
struct Stopped {};

// A mistake in the text: the line it is on and what was expected there.
struct Mistake {
    std::size_t line;
    std::string expected;
};

// Appends the bytes of a run of hexadecimal digits; false when it is not one.
template <typename Bytes> bool appendHex(std::string_view hex, Bytes& out) {
    if (hex.size() % 2)
        return false;
    const std::size_t at = out.size();
    out.resize(at + hex.size() / 2);
    if (decodeHex(hex.data(), hex.size() / 2, out.data() + at))
        return true;
    out.resize(at);
    return false;
}

template <typename T> bool number(std::string_view s, T& value) {
    std::int64_t v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty() || (s.size() > 1 && s[0] == '+'))
        return false;
    if (v < std::int64_t(std::numeric_limits<T>::min()) || v > std::int64_t(std::numeric_limits<T>::max()))
        return false;
    value = T(v);
    return true;
}

std::string quoted(std::string_view s) {
    std::string q(1, '"');
    q.append(s);
    q.push_back('"');
    return q;
}

// The words of a line, split at spaces; at most N, the last false when there are more.
template <std::size_t N> std::size_t split(std::string_view line, std::array<std::string_view, N>& words) {
    std::size_t n = 0;
    std::size_t k = 0;
    while (k < line.size()) {
        while (k < line.size() && line[k] == ' ')
            ++k;
        if (k == line.size())
            break;
        std::size_t e = line.find(' ', k);
        if (e == std::string_view::npos)
            e = line.size();
        if (n == N)
            return N + 1;
        words[n++] = line.substr(k, e - k);
        k = e;
    }
    return n;
}

class Builder {
public:
    Builder(std::string_view text, const ByteSink& sink, const HeadRewriter* rewrite)
        : m_text(text), m_sink(sink), m_rewrite(rewrite) {}

    void run() {
        if (!m_rewrite)
            countBlocks();
        m_out.reserve(2 * kPiece);
        head();
        // The game's layout is rare and small; the editor's gets its last tiles and its cells read on a
        // second thread, from the first tile line past a point chosen to share the work about evenly.
        std::future<CellsAhead> ahead;
        std::size_t splitAt = std::string_view::npos;
        if (!m_official) {
            splitAt = m_pos + (m_text.size() - m_pos) / kShareDenominator * kShareNumerator;
            ahead = std::async(std::launch::async,
                               [this, start = startCopy(splitAt)] { return cellsAhead(start); });
        }
        const bool stopped = tiles(splitAt);
        if (!ahead.valid() || !adopt(ahead.get())) {
            if (stopped)
                tiles(std::string_view::npos);
            terrains();
        }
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
            throw Stopped{};
        if (m_rewrite)
            writeCounts();
    }

private:
    // The bytes of the last tiles and the terrains as a second reader found them, from the first tile
    // line it took at or past the split (or the terrains' first line).
    struct CellsAhead {
        bool ok = false;
        std::size_t splitPos = 0, splitLine = 0, splitCount = 0, tileCount = 0;
        std::size_t end = 0, line = 0, terrains = 0;
        ByteBuffer bytes;
    };

    // Reads the terrains from a copy of this reader while this one reads the tiles. The copy learns the
    // tile ids by jumping from one "tile" line to the next over 32 rows as dump writes them; anything
    // else (a comment, a blank line, a carriage return, a mistake) makes it give up, and the tiles and
    // terrains are then read here one after the other, as ever, to word the mistake if there is one.
    // This thread reads the tiles up to the share's share of the text, the other the rest.
    static constexpr std::size_t kShareNumerator = 3, kShareDenominator = 5;
    // What the copy starts from, taken before this reader moves on.
    struct Start {
        std::uint32_t word;
        std::size_t terrainsAhead, pos, line, splitAt;
    };
    Start startCopy(std::size_t splitAt) const { return {m_word, m_terrainsAhead, m_pos, m_line, splitAt}; }
    CellsAhead cellsAhead(const Start& start) const {
        CellsAhead result;
        const ByteSink collect = [&result](std::span<const std::uint8_t> piece) {
            result.bytes.insert(result.bytes.end(), piece.begin(), piece.end());
            return true;
        };
        Builder copy(m_text, collect, m_rewrite);
        copy.m_word = start.word;
        copy.m_terrainsAhead = start.terrainsAhead;
        copy.m_pos = start.pos;
        copy.m_line = start.line;
        try {
            constexpr std::size_t kRows = 32 * 67;
            const std::string_view text = m_text;
            bool decoding = false;
            const auto split = [&] {
                decoding = true;
                result.splitPos = copy.m_pos;
                result.splitLine = copy.m_line;
                result.splitCount = copy.m_tileCount;
            };
            while (text.substr(copy.m_pos).starts_with("tile ")) {
                if (!decoding && copy.m_pos >= start.splitAt)
                    split();
                const std::size_t e = text.find('\n', copy.m_pos);
                if (e == std::string_view::npos)
                    return result;
                const std::string_view id = text.substr(copy.m_pos + 5, e - copy.m_pos - 5);
                if (id.empty() || id == "-" || id.find_first_of(" \r") != std::string_view::npos ||
                    !copy.m_ids.add(id, std::int32_t(copy.m_tileCount)) || text.size() - (e + 1) < kRows ||
                    text[e + kRows] != '\n')
                    return result;
                if (decoding) {
                    copy.m_pos = e + 1;
                    copy.m_line += 1;
                    if (!copy.fastTile())
                        return result;
                    copy.pass();
                } else {
                    copy.m_pos = e + 1 + kRows;
                    copy.m_line += 33;
                }
                ++copy.m_tileCount;
            }
            // A blank line or a comment among the tiles hides the rest of them from the jumps.
            if (copy.peek().starts_with("tile "))
                return result;
            if (!decoding)
                split();
            result.tileCount = copy.m_tileCount;
            copy.terrains();
            collect(copy.m_out);
        } catch (...) {
            return result;
        }
        result.ok = true;
        result.end = copy.m_pos;
        result.line = copy.m_line;
        result.terrains = copy.m_terrainCount;
        return result;
    }
    // Takes what was read ahead when that reader split the tiles where this one stopped.
    bool adopt(const CellsAhead& cells) {
        if (!cells.ok || cells.splitPos != m_pos || cells.splitLine != m_line ||
            cells.splitCount != m_tileCount || (!m_rewrite && cells.tileCount != m_tilesAhead))
            return false;
        m_tileCount = cells.tileCount;
        if (!m_sink(m_out) || !m_sink(cells.bytes))
            throw Stopped{};
        m_written += m_out.size() + cells.bytes.size();
        m_out.clear();
        m_pos = cells.end;
        m_line = cells.line;
        m_peekedAt = std::string_view::npos;
        m_terrainCount = cells.terrains;
        return true;
    }

    // Without a count ahead, the counts go over the placeholders once the rest is written.
    void writeCounts() {
        std::uint8_t counts[8];
        if (m_official) {
            putLe16(counts, std::uint16_t(m_tileCount));
            putLe16(counts + 2, std::uint16_t(m_terrainCount));
            if (!(*m_rewrite)(m_tileCountAt, {counts, 2}) || !(*m_rewrite)(m_terrainCountAt, {counts + 2, 2}))
                throw Stopped{};
        } else {
            putLe32(counts, std::uint32_t(m_tileCount));
            putLe32(counts + 4, std::uint32_t(m_terrainCount));
            if (!(*m_rewrite)(m_tileCountAt, {counts, 8}))
                throw Stopped{};
        }
    }
    static constexpr std::size_t kPiece = std::size_t(1) << 20;

    // The counts of tiles and terrains go before them in the file, so they are counted first: the
    // lines that begin with "tile " and "terrain ". The parse checks the rest of each block.
    // Neither tile rows nor cell lines hold a "t", so the search jumps from one such line to the next.
    void countBlocks() {
        for (std::size_t at = m_text.find('t'); at != std::string_view::npos; at = m_text.find('t', at + 1)) {
            if (at > 0 && m_text[at - 1] != '\n')
                continue;
            const std::string_view rest = m_text.substr(at);
            m_tilesAhead += rest.starts_with("tile ");
            m_terrainsAhead += rest.starts_with("terrain ");
        }
    }
    // The common lines read straight from the text; anything unusual (a mistake, a comment, a carriage
    // return) is left to the careful path, which also words the mistake.
    // A whole tile's 32 rows at once, when every one is as dump writes it.
    bool fastTile() {
        constexpr std::size_t kRow = 67, kRows = 32;
        if (m_text.size() - m_pos < kRows * kRow)
            return false;
        const char* p = m_text.data() + m_pos;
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
        m_pos += kRows * kRow;
        m_line += kRows;
        return true;
    }
    bool fastRow() {
        const char* p = m_text.data() + m_pos;
        if (m_text.size() - m_pos < 67 || p[0] != ' ' || p[1] != ' ' || p[66] != '\n' ||
            !appendHex(std::string_view(p + 2, 64), m_out))
            return false;
        m_pos += 67;
        ++m_line;
        return true;
    }
    // Cells from the k-th of a terrain on, as many in a row as read straight from the text; how many.
    // The ids of a batch of lines are looked up together, so that the lookups, far apart in memory,
    // overlap instead of each waiting for the one before.
    std::size_t fastCells(int width, std::size_t k, std::size_t cells, std::uint8_t* ground,
                          std::uint8_t* top, std::uint8_t* attributes) {
        constexpr std::size_t kBatch = 32;
        struct Line {
            std::uint64_t ground, top; // ids' keys; kNone for "-"
            std::uint8_t attribute;
            std::size_t end; // where the next line starts
        };
        constexpr std::uint64_t kNone = ~std::uint64_t(0);
        std::array<Line, kBatch> lines;
        const char* end = m_text.data() + m_text.size();
        const auto number = [end](const char*& p, int& v, char after) {
            const auto [q, ec] = std::from_chars(p, end, v);
            if (ec != std::errc() || q == end || *q != after)
                return false;
            p = q + 1;
            return true;
        };
        const auto id = [end, this](const char*& p, std::uint64_t& key) {
            const char* q = p;
            while (q != end && *q != ' ' && *q != '\n')
                ++q;
            if (q == end || *q != ' ')
                return false;
            const std::string_view word(p, std::size_t(q - p));
            if (word == "-")
                key = kNone;
            else if (!TileIds::plainKey(word, key))
                return false;
            else
                m_ids.prefetch(key);
            p = q + 1;
            return true;
        };
        std::size_t n = 0;
        const char* p = m_text.data() + m_pos;
        for (; n < kBatch && k + n < cells; ++n) {
            const int col = int((k + n) % std::size_t(width)), row = int((k + n) / std::size_t(width));
            Line& l = lines[n];
            int c = -1, r = -1, a = -1;
            if (end - p < 5 || std::memcmp(p, "cell ", 5) != 0)
                break;
            const char* q = p + 5;
            if (!number(q, c, ' ') || c != col || !number(q, r, ' ') || r != row || !id(q, l.ground) ||
                !id(q, l.top) || !number(q, a, '\n') || a < 0 || a > 255)
                break;
            l.attribute = std::uint8_t(a);
            l.end = std::size_t(q - m_text.data());
            p = q;
        }
        const auto tile = [this](std::uint64_t key) { return key == kNone ? -1 : m_ids.atKey(key); };
        for (std::size_t j = 0; j < n; ++j) {
            const std::int32_t g = tile(lines[j].ground), t = tile(lines[j].top);
            if ((g < 0 && lines[j].ground != kNone) || (t < 0 && lines[j].top != kNone) || g > 32767 ||
                t > 32767)
                return j;
            putLe16(ground + 2 * (k + j), std::uint16_t(std::int16_t(g)));
            putLe16(top + 2 * (k + j), std::uint16_t(std::int16_t(t)));
            attributes[k + j] = lines[j].attribute;
            m_pos = lines[j].end;
            ++m_line;
        }
        return n;
    }
    // Hands the bytes made so far on once there are enough of them.
    void pass() {
        if (m_out.size() < kPiece)
            return;
        if (!m_flushed)
            std::copy_n(m_out.begin(), m_head.size(), m_head.begin());
        m_flushed = true;
        if (!m_sink(m_out))
            throw Stopped{};
        m_written += m_out.size();
        m_out.clear();
    }
    // The next line that is neither blank nor a comment; empty at the end of the text.
    std::string_view peek() {
        if (m_peekedAt == m_pos)
            return m_current;
        m_peekedAt = std::string_view::npos;
        while (m_pos < m_text.size()) {
            std::size_t e = m_text.find('\n', m_pos);
            if (e == std::string_view::npos)
                e = m_text.size();
            std::string_view line = m_text.substr(m_pos, e - m_pos);
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            if (!line.empty() && line.find_first_not_of(' ') != std::string_view::npos && line[0] != '#') {
                m_current = line;
                m_next = e + 1;
                m_peekedAt = m_pos;
                return line;
            }
            m_pos = e + 1;
            ++m_line;
        }
        m_current = {};
        m_next = m_pos;
        m_peekedAt = m_pos;
        return {};
    }
    bool hasLine() { return !peek().empty(); }
    std::string_view take() {
        const std::string_view line = peek();
        m_pos = m_next;
        ++m_line;
        return line;
    }
    [[noreturn]] void fail(const std::string& expected) {
        throw Mistake{m_line + 1, expected + (m_current.empty() ? ", found the end of the text" : "")};
    }
    [[noreturn]] void failHere(std::size_t line, const std::string& expected) {
        throw Mistake{line, expected};
    }
    void expectExactly(std::string_view line) {
        if (peek() != line)
            fail(quoted(line));
        take();
    }
    // A line "keyword HEX" of exactly bytes bytes, appended to out.
    void hexLine(std::string_view keyword, std::size_t bytes, std::vector<std::uint8_t>& out) {
        const std::string_view line = peek();
        const std::string what = quoted(keyword) + " and " + std::to_string(bytes) + " bytes in hexadecimal";
        if (!line.starts_with(keyword) || line.size() != keyword.size() + 1 + 2 * bytes ||
            line[keyword.size()] != ' ' || !appendHex(line.substr(keyword.size() + 1), out))
            fail(what);
        take();
    }

    void head() {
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
            m_blockLine = m_line + 1;
            const std::string_view line = peek();
            const std::size_t n = split(line, w);
            std::vector<std::uint8_t> block;
            if (n < 1 || n > 2 || w[0] != "block" || (n == 2 && !appendHex(w[1], block)) ||
                block.size() > 255)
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
            if (split(peek(), w) != 2 || w[0] != "word" || !number(w[1], word) || word >= 512)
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

    void bitmapInfo() {
        std::array<std::string_view, 12> w;
        BitmapInfoHeader h;
        if (split(peek(), w) != 12 || w[0] != "bitmap-header" || !number(w[1], h.size) ||
            !number(w[2], h.width) || !number(w[3], h.height) || !number(w[4], h.planes) ||
            !number(w[5], h.bitCount) || !number(w[6], h.compression) || !number(w[7], h.sizeImage) ||
            !number(w[8], h.xPelsPerMeter) || !number(w[9], h.yPelsPerMeter) || !number(w[10], h.clrUsed) ||
            !number(w[11], h.clrImportant))
            fail("\"bitmap-header\" and its 11 numbers");
        take();
        BitmapInfo info;
        info.header = h;
        for (int i = 0; i < 256; ++i) {
            std::array<std::string_view, 4> c;
            std::vector<std::uint8_t> rgb, reserved;
            int index = -1;
            if (split(peek(), c) != 4 || c[0] != "colour" || !number(c[1], index) || index != i ||
                c[2].size() != 6 || !appendHex(c[2], rgb) || c[3].size() != 2 || !appendHex(c[3], reserved))
                fail("\"colour " + std::to_string(i) + " RRGGBB RESERVED\" (hexadecimal)");
            take();
            info.palette[std::size_t(i)] = {rgb[2], rgb[1], rgb[0], reserved[0]};
        }
        info.encode(std::span<std::uint8_t, kInfoBytes>(m_info.data(), kInfoBytes));
    }

    // Reads tiles until the first tile line at or past stopAt; whether it stopped there.
    bool tiles(std::size_t stopAt) {
        std::array<std::string_view, 3> w;
        while (peek().starts_with("tile ")) {
            if (m_pos >= stopAt)
                return true;
            if (split(peek(), w) != 2 || w[1] == "-")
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
        return false;
    }

    // In the game's layout the four bytes at offset 4 are the block's length and first bytes, and with a
    // short block the tile count and what follows it: only once both counts are known are all four.
    void checkOfficialWord() {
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
            failHere(m_blockLine,
                     "a block whose first bytes make the four bytes at offset 4 read 512 or more, "
                     "as the official layout needs");
    }

    std::int16_t reference(std::string_view id) {
        if (id == "-")
            return -1;
        const std::int32_t tile = m_ids.at(id);
        if (tile < 0 || tile > 32767)
            fail("a tile id defined above, or \"-\" (\"" + std::string(id) + "\" is not one)");
        return std::int16_t(tile);
    }

    void terrains() {
        // An official file's word is 512 or more (checked below), so its code is always 3.
        const std::uint8_t typeCode = m_official ? 3 : terrainRecordTypeCode(std::int32_t(m_word));
        std::size_t count = 0;
        std::array<std::string_view, 6> w;
        while (peek().starts_with("terrain ")) {
            const std::size_t n = split(peek(), w);
            int width = 0, height = 0;
            std::uint8_t type = typeCode, flag = 1;
            if ((n != 3 && n != 6) || !number(w[1], width) || !number(w[2], height) || width < 1 ||
                width > 255 || height < 1 || height > 255 ||
                (n == 6 && (w[3] != "bytes" || !number(w[4], type) || !number(w[5], flag))))
                fail("\"terrain WIDTH HEIGHT\" (1 to 255 each), optionally followed by \"bytes TYPE FLAG\"");
            if (m_official && count == 65535)
                fail("no more terrains (the official layout holds at most 65535)");
            take();
            const std::size_t cells = std::size_t(width) * std::size_t(height);
            const std::size_t at = m_out.size();
            m_out.resize(at + 8 + 5 * cells);
            std::uint8_t* p = m_out.data() + at;
            putTag(p, "TIL1");
            p[4] = std::uint8_t(width);
            p[5] = std::uint8_t(height);
            p[6] = type;
            p[7] = flag;
            std::uint8_t* ground = p + 8;
            std::uint8_t* top = ground + 2 * cells;
            std::uint8_t* attributes = top + 2 * cells;
            std::array<std::string_view, 7> c;
            std::size_t k = 0;
            while (k < cells) {
                if (const std::size_t done = fastCells(width, k, cells, ground, top, attributes); done > 0) {
                    k += done;
                    continue;
                }
                const int col = int(k % std::size_t(width)), r = int(k / std::size_t(width));
                int cc = -1, rr = -1;
                std::uint8_t attribute = 0;
                if (split(peek(), c) != 6 || c[0] != "cell" || !number(c[1], cc) || !number(c[2], rr) ||
                    cc != col || rr != r || !number(c[5], attribute))
                    fail("\"cell " + std::to_string(col) + " " + std::to_string(r) +
                         " GROUND TOP ATTRIBUTE\" (tile ids or \"-\", and 0 to 255)");
                putLe16(ground + 2 * k, std::uint16_t(reference(c[3])));
                putLe16(top + 2 * k, std::uint16_t(reference(c[4])));
                attributes[k] = attribute;
                take();
                ++k;
            }
            ++count;
            pass();
        }
        if (!m_rewrite && count != m_terrainsAhead)
            fail("\"trailing\" or \"end\"");
        m_terrainCount = count;
        if (m_official)
            checkOfficialWord();
    }

    std::string_view m_text;
    const ByteSink& m_sink;
    const HeadRewriter* m_rewrite;
    std::size_t m_written = 0;
    std::size_t m_tileCountAt = 0;
    std::size_t m_terrainCountAt = 0;
    std::size_t m_terrainCount = 0;
    std::size_t m_pos = 0;
    std::size_t m_next = 0;
    std::size_t m_line = 0; // lines before m_pos
    std::string_view m_current;
    std::size_t m_peekedAt = std::string_view::npos; // m_pos when m_current was found
    bool m_official = false;
    std::size_t m_blockLine = 0;
    std::size_t m_tilesAhead = 0;
    std::size_t m_terrainsAhead = 0;
    std::uint32_t m_word = 0;
    std::array<std::uint8_t, 8> m_head{}; // the file's first bytes, kept once they are handed on
    bool m_flushed = false;
    std::size_t m_tileCount = 0;
    ByteBuffer m_out;
    std::vector<std::uint8_t> m_fileHeader;
    std::array<std::uint8_t, kInfoBytes> m_info{};
    TileIds m_ids;
};

} // namespace

Status buildKpText(std::string_view text, const ByteSink& write, const HeadRewriter* rewrite) {
    try {
        Builder(text, write, rewrite).run();
    } catch (const Mistake& m) {
        return Status::failure("line " + std::to_string(m.line) + ": expected " + m.expected);
    } catch (const Stopped&) {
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
