// The terrains of the text form: "terrain" lines and their cells. In the editor's layout they are read
// on a second thread while the first reads the tiles: the tiles' text is the larger part, but a cell
// costs more to read than a row of a tile, so the two take about as long.

#include "document/byte_order.h"
#include "document/kp_text_builder.h"
#include "document/kp_writer.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace kp {

namespace {

bool tileSideLine(std::string_view line) {
    return line.starts_with("tile ") || line.starts_with("  ");
}

} // namespace

// Where the terrains begin in a text as dump writes it, tiles and their rows before terrains and their
// cells: the first line past the tiles, found by bisection; npos unless it is a "terrain" line. Any
// other text gets a wrong answer at worst, which adopt() then turns down.
std::size_t TextBuilder::findTerrains(std::string_view text, std::size_t from) {
    const auto lineFrom = [text](std::size_t at) {
        if (at > 0 && at < text.size() && text[at - 1] != '\n')
            at = std::min(text.find('\n', at), text.size() - 1) + 1;
        return at;
    };
    const auto lineAt = [text](std::size_t at) { return text.substr(at, text.find('\n', at) - at); };
    std::size_t lo = from, hi = text.size(); // the line from hi on is past the tiles
    while (hi - lo > 1) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (tileSideLine(lineAt(lineFrom(mid))))
            lo = mid;
        else
            hi = mid;
    }
    const std::size_t start = lineFrom(tileSideLine(lineAt(lineFrom(lo))) ? hi : lo);
    return lineAt(start).starts_with("terrain ") ? start : std::string_view::npos;
}

// Reads the terrains from start on with a reader of their own. A mistake, or more ids than a cell can
// name, makes it give up, and a cell naming an id no tile has comes to light when its terrains are
// taken; either way this reader then reads the terrains as ever after the tiles, and words the mistake.
TextBuilder::TerrainsAhead TextBuilder::readAhead(std::string_view text, std::size_t start,
                                                  const HeadRewriter* rewrite, std::uint32_t word,
                                                  std::size_t terrainsAhead) {
    TerrainsAhead result;
    result.start = start;
    const ByteSink none = [](std::span<const std::uint8_t>) { return false; };
    TextBuilder reader(text, none, rewrite);
    reader.m_ahead = true;
    reader.m_word = word;
    reader.m_terrainsAhead = terrainsAhead;
    reader.moveTo(start, 0);
    // Never more bytes than the text they are read from, and only what is written is backed by memory.
    reader.m_out.reserve(text.size() - start);
    try {
        reader.terrains();
    } catch (...) {
        return result;
    }
    result.ok = true;
    result.end = reader.pos();
    result.lines = reader.line();
    result.terrains = reader.m_terrainCount;
    result.bytes = std::move(reader.m_out);
    result.keys = std::move(reader.m_aheadKeys);
    result.names = std::move(reader.m_aheadNames);
    return result;
}

// Takes the terrains read ahead when they begin where the tiles ended, with their cells' tiles
// renumbered as the tiles are.
bool TextBuilder::adopt(TerrainsAhead& ahead) {
    if (!ahead.ok || ahead.start != pos())
        return false;
    std::vector<std::uint16_t> number(ahead.keys.size());
    for (std::size_t k = 0; k < number.size(); ++k) {
        const std::int32_t tile =
            ahead.names[k].empty() ? m_ids.atKey(ahead.keys[k]) : m_ids.at(ahead.names[k]);
        if (tile < 0 || tile > 32767)
            return false;
        number[k] = std::uint16_t(tile);
    }
    std::uint8_t* p = ahead.bytes.data();
    std::uint8_t* const end = p + ahead.bytes.size();
    while (p != end) {
        const std::size_t refs = 2 * std::size_t(p[4]) * std::size_t(p[5]);
        std::uint8_t* const ref = p + 8;
        for (std::size_t k = 0; k < refs; ++k) {
            const std::uint16_t own = getLe16(ref + 2 * k);
            if (own != 0xffff)
                putLe16(ref + 2 * k, number[own]);
        }
        p = ref + refs / 2 * 5;
    }
    if (!m_sink(m_out) || !m_sink(ahead.bytes))
        throw TextStopped{};
    m_written += m_out.size() + ahead.bytes.size();
    m_out.clear();
    moveTo(ahead.end, line() + ahead.lines);
    m_terrainCount = ahead.terrains;
    return true;
}

// The number a cell of a reader ahead gives a tile id: its own, in the order they come.
std::int32_t TextBuilder::aheadNumber(std::uint64_t key, std::string_view name) {
    std::int32_t n = name.empty() ? m_aheadIds.atKey(key) : m_aheadIds.at(name);
    if (n >= 0)
        return n;
    n = std::int32_t(m_aheadKeys.size());
    if (n > 32767)
        throw TextStopped{};
    if (name.empty())
        m_aheadIds.addKey(key, n);
    else
        m_aheadIds.add(name, n);
    m_aheadKeys.push_back(key);
    m_aheadNames.push_back(name);
    return n;
}

std::int16_t TextBuilder::reference(std::string_view id) {
    if (id == "-")
        return -1;
    if (m_ahead) {
        std::uint64_t key = 0;
        return std::int16_t(TileIds::plainKey(id, key) ? aheadNumber(key, {}) : aheadNumber(0, id));
    }
    const std::int32_t tile = m_ids.at(id);
    if (tile < 0 || tile > 32767)
        fail("a tile id defined above, or \"-\" (\"" + std::string(id) + "\" is not one)");
    return std::int16_t(tile);
}

// Cells from the k-th of a terrain on, as many in a row as read straight from the text; how many.
// The ids of a batch of lines are looked up together, so that the lookups, far apart in memory,
// overlap instead of each waiting for the one before.
std::size_t TextBuilder::fastCells(int width, std::size_t k, std::size_t cells, std::uint8_t* ground,
                                   std::uint8_t* top, std::uint8_t* attributes) {
    constexpr std::size_t kBatch = 32;
    struct Line {
        std::uint64_t ground, top; // ids' keys; kNone for "-"
        std::uint8_t attribute;
        std::size_t end; // where the next line starts
    };
    constexpr std::uint64_t kNone = ~std::uint64_t(0);
    std::array<Line, kBatch> lines;
    const std::string_view all = text();
    const char* end = all.data() + all.size();
    // One to three digits and the character after them; anything else is left to the careful path.
    const auto number = [end](const char*& p, int& v, char after) {
        int n = 0, d = 0;
        for (; d < 3 && p + d != end && unsigned(p[d] - '0') < 10; ++d)
            n = 10 * n + (p[d] - '0');
        if (d == 0 || p + d == end || p[d] != after)
            return false;
        v = n;
        p += d + 1;
        return true;
    };
    const auto id = [end, this](const char*& p, std::uint64_t& key) {
        // Most ids are the 12 digits dump writes.
        if (end - p > 12 && p[12] == ' ' && TileIds::plainKey(std::string_view(p, 12), key)) {
            if (!m_ahead)
                m_ids.prefetch(key);
            p += 13;
            return true;
        }
        if (end - p > 1 && p[0] == '-' && p[1] == ' ') {
            key = kNone;
            p += 2;
            return true;
        }
        return false;
    };
    std::size_t n = 0;
    const char* p = all.data() + pos();
    for (; n < kBatch && k + n < cells; ++n) {
        const int col = int((k + n) % std::size_t(width)), row = int((k + n) / std::size_t(width));
        Line& l = lines[n];
        int c = -1, r = -1, a = -1;
        if (end - p < 5 || std::memcmp(p, "cell ", 5) != 0)
            break;
        const char* q = p + 5;
        if (!number(q, c, ' ') || c != col || !number(q, r, ' ') || r != row || !id(q, l.ground) ||
            !id(q, l.top) || !number(q, a, '\n') || a > 255)
            break;
        l.attribute = std::uint8_t(a);
        l.end = std::size_t(q - all.data());
        p = q;
    }
    const auto tile = [this](std::uint64_t key) {
        return key == kNone ? -1 : m_ahead ? aheadNumber(key, {}) : m_ids.atKey(key);
    };
    std::size_t lineCount = 0;
    for (std::size_t j = 0; j < n; ++j) {
        const std::int32_t g = tile(lines[j].ground), t = tile(lines[j].top);
        if ((g < 0 && lines[j].ground != kNone) || (t < 0 && lines[j].top != kNone) || g > 32767 || t > 32767)
            break;
        putLe16(ground + 2 * (k + j), std::uint16_t(std::int16_t(g)));
        putLe16(top + 2 * (k + j), std::uint16_t(std::int16_t(t)));
        attributes[k + j] = lines[j].attribute;
        ++lineCount;
    }
    if (lineCount > 0)
        skip(lines[lineCount - 1].end - pos(), lineCount);
    return lineCount;
}

void TextBuilder::terrains() {
    // An official file's word is 512 or more (checked below), so its code is always 3.
    const std::uint8_t typeCode = m_official ? 3 : terrainRecordTypeCode(std::int32_t(m_word));
    std::size_t count = 0;
    std::array<std::string_view, 6> w;
    while (peek().starts_with("terrain ")) {
        const std::size_t n = splitWords(peek(), w);
        int width = 0, height = 0;
        std::uint8_t type = typeCode, flag = 1;
        if ((n != 3 && n != 6) || !textNumber(w[1], width) || !textNumber(w[2], height) || width < 1 ||
            width > 255 || height < 1 || height > 255 ||
            (n == 6 && (w[3] != "bytes" || !textNumber(w[4], type) || !textNumber(w[5], flag))))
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
            if (splitWords(peek(), c) != 6 || c[0] != "cell" || !textNumber(c[1], cc) ||
                !textNumber(c[2], rr) || cc != col || rr != r || !textNumber(c[5], attribute))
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

} // namespace kp
