/*
 * Turns binary files into text and back and expects the same bytes, once through a buffer and once
 * through a sink that takes pieces in order. The fixtures cover both layouts with unusual values,
 * and two large documents reach the code that works on a second thread. Edited texts show what
 * build tolerates and which line it names for a mistake. Comparing the dumps of two similar
 * documents shows how few lines a change touches.
 */
#include "document/kp_text.h"
#include "document/kp_writer.h"
#include "support/kp_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string_view>

using kp::kNoTile;
using kptest::FileSpec;
using kptest::patternTile;
using kptest::terrain;

namespace kp_text_test {

std::string dumpOf(std::span<const std::uint8_t> file) {
    std::string text;
    text.reserve(3 * file.size());
    const kp::Status s = kp::dumpKpText(file, [&text](std::string_view piece) {
        text.append(piece);
        return true;
    });
    EXPECT_TRUE(s.ok()) << s.error();
    return text;
}

std::vector<std::uint8_t> built(const std::string& text) {
    kp::ByteBuffer out;
    const kp::Status s = kp::buildKpText(text, out);
    EXPECT_TRUE(s.ok()) << s.error();
    return {out.begin(), out.end()};
}

// The same through a sink that cannot be written over, as a pipe: the counts are found first.
std::vector<std::uint8_t> builtAhead(const std::string& text) {
    std::vector<std::uint8_t> out;
    // Pieces are only ever appended, so every count must be right when it is handed over.
    const kp::Status s = kp::buildKpText(text, [&out](std::span<const std::uint8_t> piece) {
        out.insert(out.end(), piece.begin(), piece.end());
        return true;
    });
    EXPECT_TRUE(s.ok()) << s.error();
    return out;
}

// The views point into text, which must outlive them. A final newline adds no empty line, but an
// empty line between two others is kept.
std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

// The lines only one of the texts has, each with its side: a line-based diff in the small, enough to
// count what a change touches when the texts keep their order.
std::vector<std::string> changedLines(const std::string& a, const std::string& b) {
    const std::vector<std::string_view> la = linesOf(a), lb = linesOf(b);
    std::size_t front = 0;
    while (front < la.size() && front < lb.size() && la[front] == lb[front])
        ++front;
    std::size_t back = 0;
    // The limits keep a line from being counted at both ends. For x x against x, front is 1 and
    // nothing is left of the second text, so back stays 0 and one "-x" comes out.
    while (back < la.size() - front && back < lb.size() - front &&
           la[la.size() - 1 - back] == lb[lb.size() - 1 - back])
        ++back;
    std::vector<std::string> out;
    for (std::size_t k = front; k < la.size() - back; ++k)
        out.push_back("-" + std::string(la[k]));
    for (std::size_t k = front; k < lb.size() - back; ++k)
        out.push_back("+" + std::string(lb[k]));
    return out;
}

FileSpec smallSpec() {
    FileSpec s;
    s.tiles = {patternTile(1), patternTile(2), patternTile(3)};
    s.terrains = {terrain(2, 1, {0, 1}, {kNoTile, 2}, {5, 0}), terrain(1, 2, {2, kNoTile}, {0, 0}, {1, 255})};
    return s;
}

std::vector<std::uint8_t> withTrailing(std::vector<std::uint8_t> bytes, std::size_t n) {
    for (std::size_t k = 0; k < n; ++k)
        bytes.push_back(std::uint8_t(k * 13));
    return bytes;
}

struct Fixture {
    const char* name;
    std::vector<std::uint8_t> bytes;
};

std::vector<Fixture> fixtures() {
    std::vector<Fixture> f;
    FileSpec s = smallSpec();
    f.push_back({"brix", kptest::brixFile(s)});
    FileSpec ostrel = s;
    ostrel.word = 256;
    // 3 is what build fills in by itself for word 256, unlike the 7 further down.
    ostrel.typeCode = 3;
    f.push_back({"brix ostrel", kptest::brixFile(ostrel)});
    FileSpec odd = s;
    odd.word = 511;
    odd.height = 32;  // bottom row first
    odd.typeCode = 7; // not what the writer would put there
    f.push_back({"brix any word, bottom-up, odd record bytes", kptest::brixFile(odd)});
    FileSpec repeats = s;
    // Tiles 0, 2 and 4 are equal and cells name each of them, so the text has to keep apart copies
    // that look the same.
    repeats.tiles = {patternTile(1), patternTile(9), patternTile(1),
                     patternTile(2), patternTile(1), patternTile(3)};
    repeats.terrains = {terrain(3, 1, {0, 2, 4}, {3, 5, kNoTile}, {1, 2, 3})}; // tile 1 unused
    f.push_back(
        {"brix repeats and unused tiles, trailing data", withTrailing(kptest::brixFile(repeats), 70)});
    std::vector<std::uint8_t> reserved = kptest::brixFile(s);
    // The palette starts after the 20 bytes that end with BMIF and the 40-byte header. Entry 7
    // begins 28 bytes into it, and its fourth byte is at 91.
    reserved[20 + 40 + 4 * 7 + 3] = 0x5A; // palette entry 7's reserved byte
    f.push_back({"brix reserved palette byte", reserved});
    FileSpec empty;
    f.push_back({"brix empty", kptest::brixFile(empty)});
    f.push_back({"official", kptest::officialFile(s, 3)});
    f.push_back({"official no block, trailing data", withTrailing(kptest::officialFile(s, 0), 5)});
    f.push_back({"official long block, repeats", kptest::officialFile(repeats, 200)});
    FileSpec noTiles;
    noTiles.terrains = {terrain(1, 1, {kNoTile}, {kNoTile}, {9})};
    f.push_back({"official without tiles", kptest::officialFile(noTiles, 4)});
    // No block and no tiles: the terrain count's low byte is the top byte of the word at offset 4.
    f.push_back({"official without block or tiles", kptest::officialFile(noTiles, 0)});
    return f;
}

TEST(KpText, DumpThenBuildGivesBackEveryByteOfEveryLayout) {
    for (const Fixture& f : fixtures()) {
        SCOPED_TRACE(f.name);
        const std::string text = dumpOf(f.bytes);
        EXPECT_EQ(built(text), f.bytes);
        EXPECT_EQ(builtAhead(text), f.bytes);
        EXPECT_TRUE(
            std::all_of(text.begin(), text.end(), [](char c) { return c == '\n' || (c >= 32 && c < 127); }));
    }
}

TEST(KpText, BigFileGoesBackByteForByteAndOneEditTouchesOneLine) {
    kp::KpDocument doc;
    doc.bitmapInfo.header = kp::BitmapInfo::editorHeader();
    // Fixed seeds, so that the tile contents are the same on every run.
    std::mt19937 rng(7);
    std::mt19937_64 bytes64(7);
    doc.tiles.resize(30000);
    for (std::size_t i = 0; i < doc.tiles.size(); ++i) {
        kp::Tile& tile = doc.tiles.edit(i);
        for (std::size_t k = 0; k < tile.size(); k += 8) {
            const std::uint64_t v = bytes64();
            std::memcpy(tile.data() + k, &v, 8);
        }
    }
    // Tile 12345 is used nowhere.
    std::uniform_int_distribution<int> ref(-1, 12344);
    for (int i = 0; i < 40; ++i) {
        kp::Terrain t = kp::Terrain::blank(40, 40);
        for (std::size_t c = 0; c < t.cellCount(); ++c) {
            t.ground[c] = kp::TileRef(ref(rng));
            const int top = ref(rng);
            // ref() gives -1 for no tile, or 0 to 12344. About half of the top references move up
            // by 12346, to 12346 to 24690, which steps over 12345; -1 stays as it is.
            t.top[c] = kp::TileRef(top >= 0 && rng() % 2 ? top + 12346 : top);
            t.attributes[c] = std::uint8_t(rng());
        }
        doc.terrains.push_back(std::move(t));
    }
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(kp::encodeKp(doc, bytes).ok());
    const std::string text = dumpOf(bytes);
    ASSERT_EQ(built(text), bytes);
    ASSERT_EQ(builtAhead(text), bytes);

    // The terrains are read on a second thread while the tiles are, which gives up on anything dump
    // does not write; the text then reads as ever, early or late in the file, mistakes with their line.
    const auto at = [&text](std::string_view what, std::size_t from) { return text.find(what, from); };
    // Each position is that of the newline before the line, hence the + 1 where a line is put in.
    // Nine tenths into the text is still among the tiles, as 30,000 of them at 33 lines far
    // outweigh 64,000 cells.
    const std::size_t early = at("\ntile ", 1000), late = at("\ntile ", text.size() * 9 / 10);
    const std::size_t lastCell = text.rfind("\ncell "), firstTerrain = at("\nterrain ", 0);
    // The newline, "tile " and the 12-character id end before 20, so the letter found is a pixel
    // digit and not part of the id.
    const std::size_t letter = text.find_first_of("abcdef", late + 20); // in the late tile's first row
    const auto edit = [&text](std::size_t pos, std::size_t drop, std::string_view put) {
        std::string t = text;
        t.replace(pos, drop, put);
        return t;
    };
    // Counts the newlines before pos. A position such as lastCell is the newline itself, so the
    // caller adds 1 to get the line after it.
    const auto lineAt = [&text](std::size_t pos) {
        return std::size_t(std::count(text.begin(), text.begin() + std::ptrdiff_t(pos), '\n')) + 1;
    };
    // These edits change the text but not its meaning. The + 10 passes "\ncell 0 0 ", ten
    // characters, and lands before the ground reference.
    const std::string same[] = {
        edit(early + 1, 0, "# a note among the first tiles\n"),
        edit(late + 1, 0, "\n"),
        edit(letter, 1, std::string(1, char(text[letter] - 'a' + 'A'))), // capitals in a late tile's row
        edit(at("\n", lastCell + 1), 0, "\r"),
        edit(firstTerrain + 1, 0, "# the terrains\n"),
        edit(at("\n", firstTerrain + 1), 0, "\r"),
        edit(at("\ncell ", firstTerrain + 1) + 10, 0, " "), // two spaces before the ground
    };
    for (const std::string& t : same) {
        EXPECT_EQ(built(t), bytes);
        EXPECT_EQ(builtAhead(t), bytes);
    }
    // The last: a tile no line defines.
    const struct {
        std::string text;
        std::size_t line;
    } mistakes[] = {
        {edit(late + 40, 1, "g"), lineAt(late + 40)},
        {edit(lastCell + 6, 1, "x"), lineAt(lastCell + 1)},
        {edit(lastCell + 12, at(" ", lastCell + 12) - (lastCell + 12), "123456789abc"), lineAt(lastCell + 1)},
    };
    // Counted from the newline before "cell 39 39 ", 6 is the first digit of the column and 12 the
    // start of the ground reference. 40 characters past the late tile's newline is inside its
    // first row, where g is no hex digit.
    for (const auto& m : mistakes) {
        kp::ByteBuffer out;
        const kp::Status s = kp::buildKpText(m.text, out);
        ASSERT_FALSE(s.ok());
        EXPECT_EQ(s.error().rfind("line " + std::to_string(m.line) + ": ", 0), 0u) << s.error();
    }

    kp::KpDocument edited = doc;
    // Flipping a bit changes the value whatever the random attribute was. Cell 345 of a terrain 40
    // wide is column 25 of row 8, as 8 * 40 + 25 = 345.
    edited.terrains[17].attributes[345] ^= 0x40;
    std::vector<std::uint8_t> editedBytes;
    ASSERT_TRUE(kp::encodeKp(edited, editedBytes).ok());
    const std::vector<std::string> attributeLines = changedLines(text, dumpOf(editedBytes));
    ASSERT_EQ(attributeLines.size(), 2u); // the cell's line, before and after
    EXPECT_EQ(attributeLines[0].substr(0, 11), "-cell 25 8 ");

    // Dropping the unused tile renumbers every later tile; only its own lines go.
    kp::KpDocument fewer = doc;
    fewer.tiles = {};
    for (std::size_t i = 0; i < doc.tiles.size(); ++i)
        if (i != 12345)
            fewer.tiles.push_back(doc.tiles[i]);
    // References above the dropped tile go down by one. Only the top layers need it, since the
    // ground never goes past 12344.
    for (kp::Terrain& t : fewer.terrains)
        for (kp::TileRef& r : t.top.edit())
            r = kp::TileRef(r > 12345 ? r - 1 : r);
    std::vector<std::uint8_t> fewerBytes;
    ASSERT_TRUE(kp::encodeKp(fewer, fewerBytes).ok());
    const std::vector<std::string> tileLines = changedLines(text, dumpOf(fewerBytes));
    // Ids come from a tile's content, so the cells keep their text although their numbers changed.
    ASSERT_EQ(tileLines.size(), 33u); // "tile ID" and its 32 rows
    EXPECT_EQ(tileLines[0].substr(0, 6), "-tile ");
    EXPECT_TRUE(
        std::all_of(tileLines.begin(), tileLines.end(), [](const std::string& l) { return l[0] == '-'; }));
}

// Far more text for the terrains than the file has bytes: dump makes only part of it ahead, and build
// reads them all on its second thread.
TEST(KpText, ManyTinyTerrainsGoBackByteForByte) {
    FileSpec s;
    s.tiles = {patternTile(1), patternTile(2), patternTile(1)};
    for (int i = 0; i < 60000; ++i)
        s.terrains.push_back(
            terrain(1, 1, {kp::TileRef(i % 3)}, {kp::TileRef(i % 4 - 1)}, {std::uint8_t(i)}));
    const std::vector<std::uint8_t> bytes = kptest::brixFile(s);
    const std::string text = dumpOf(bytes);
    ASSERT_GT(text.size(), 2 * std::max<std::size_t>(bytes.size(), 1 << 20));
    // Four single lines, 256 colours, three tiles of a name and 32 rows, a terrain line and a cell
    // line for each terrain, and "end" make 120,360.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4 + 256 + 3 * 33 + 2 * 60000 + 1);
    EXPECT_EQ(built(text), bytes);
    EXPECT_EQ(builtAhead(text), bytes);
}

TEST(KpText, RepeatedTilesAreToldApartBySuffixOnly) {
    FileSpec s;
    s.tiles = {patternTile(4), patternTile(4), patternTile(5), patternTile(4)};
    s.terrains = {terrain(4, 1, {0, 1, 2, 3}, {kNoTile, kNoTile, kNoTile, kNoTile}, {0, 0, 0, 0})};
    const std::string id = kp::tileTextId(std::span<const std::uint8_t, 1024>(patternTile(4).data(), 1024));
    const std::string text = dumpOf(kptest::brixFile(s));
    // The first copy has the bare id, the second .1 and the third, tile 3, .2. Tile 2 differs and
    // does not count.
    EXPECT_NE(text.find("cell 0 0 " + id + " - 0\ncell 1 0 " + id + ".1 - 0\n"), std::string::npos) << text;
    EXPECT_NE(text.find("cell 3 0 " + id + ".2 - 0\n"), std::string::npos);
}

TEST(KpText, RefusesAFileTheEditorCannotOpen) {
    std::vector<std::uint8_t> bad = kptest::brixFile(smallSpec());
    // 1088 bytes and three tiles lead to the first terrain record, whose ground starts at 8. The
    // bank ends at tile 2, so 7 names nothing.
    bad[1088 + 3 * 1024 + 8] = 7; // a ground reference past the bank
    std::string text;
    const kp::Status s = kp::dumpKpText(bad, [&text](std::string_view piece) {
        text.append(piece);
        return true;
    });
    EXPECT_FALSE(s.ok());
    EXPECT_NE(s.error().find("terrain 0"), std::string::npos) << s.error();
    // The file is checked before the first piece goes out, so a refused one leaves no half-written
    // text.
    EXPECT_TRUE(text.empty());
}

TEST(KpText, AMistakeIsRefusedWithItsLineAndWhatWasExpected) {
    const std::string good = dumpOf(kptest::brixFile(smallSpec()));
    const std::vector<std::string_view> lines = linesOf(good);
    // Gives the number of the first line with this start, counted from 1. Used as an index into
    // lines it therefore means the line after, which is how firstRow gets the row below "tile ".
    const auto lineOf = [&lines](const std::string& start) {
        return std::size_t(std::find_if(lines.begin(), lines.end(),
                                        [&start](std::string_view l) { return l.starts_with(start); }) -
                           lines.begin()) +
               1;
    };
    // Changes the first match only. from must occur in the text, as replace() throws when find()
    // returned npos.
    const auto replaced = [&good](const std::string& from, const std::string& to) {
        std::string t = good;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    const std::string firstRow(lines[lineOf("tile ")]);
    const std::string cell = "cell 1 0 ";
    // In the attribute case the # turns the rest of the old line into a comment, so 256 is the
    // only mistake. With "end" cut off, the fault is reported on the line where it stood, number
    // lines.size().
    struct Case {
        const char* what;
        std::string text;
        std::size_t line;
        const char* expected;
    } cases[] = {
        {"wrong version", replaced("kp-text 1", "kp-text 2"), 1, "\"kp-text 1\""},
        {"word too big", replaced("word 0", "word 512"), 3, "a number below 512"},
        {"colour out of order", replaced("colour 7 ", "colour 8 "), lineOf("colour 7 "), "colour 7 RRGGBB"},
        {"short tile row", replaced(firstRow, firstRow.substr(0, 65)), lineOf("tile ") + 1,
         "row 0 of the tile"},
        {"unknown tile",
         replaced(cell + std::string(lines[lineOf(cell) - 1].substr(9, 12)), cell + "123456789abc"),
         lineOf(cell), "a tile id defined above"},
        {"cells out of order", replaced("cell 1 0 ", "cell 0 1 "), lineOf(cell), "\"cell 1 0 GROUND"},
        {"attribute too big", replaced("cell 0 1 ", "cell 0 1 - - 256\n#"), lineOf("cell 0 1 "), "0 to 255"},
        {"terrain too wide", replaced("terrain 2 1", "terrain 256 1"), lineOf("terrain 2 1"),
         "\"terrain WIDTH"},
        {"no end", good.substr(0, good.size() - 4), lines.size(), "\"end\", found the end"},
        {"more after end", good + "end\n", lines.size() + 1, "nothing after"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kp::ByteBuffer out;
        const kp::Status s = kp::buildKpText(c.text, out);
        ASSERT_FALSE(s.ok());
        EXPECT_EQ(s.error().rfind("line " + std::to_string(c.line) + ": expected ", 0), 0u) << s.error();
        EXPECT_NE(s.error().find(c.expected), std::string::npos) << s.error();
        EXPECT_TRUE(out.empty());
    }
}

TEST(KpText, AnOfficialTextThatWouldReadAsTheOtherLayoutIsRefusedAtItsBlock) {
    // With no block, no tiles and no terrains the four bytes at offset 4 are all 0.
    std::string text = dumpOf(kptest::officialFile(kptest::FileSpec{}, 2));
    // An empty block makes the length 0, and the tile count and the low byte of the terrain count
    // are 0 as well. The word would then be 0, which means the Brix layout.
    text.replace(text.find("block a0a1"), 10, "block");
    kp::ByteBuffer out;
    const kp::Status s = kp::buildKpText(text, out);
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().rfind("line 3: expected a block", 0), 0u) << s.error();
}

TEST(KpText, CommentsAndBlankLinesAreSkippedAndTheTypeBytesFollowTheWord) {
    std::string text = dumpOf(kptest::brixFile(smallSpec()));
    // The text was dumped from a file with word 0, and only this line changes. The type code 3
    // expected in the terrain records must therefore follow from the new word.
    text.replace(text.find("word 0"), 6, "# a note\n\nword 256");
    const std::vector<std::uint8_t> bytes = built(text);
    FileSpec ostrel = smallSpec();
    ostrel.word = 256;
    ostrel.typeCode = 3;
    EXPECT_EQ(bytes, kptest::brixFile(ostrel));
}

} // namespace kp_text_test
