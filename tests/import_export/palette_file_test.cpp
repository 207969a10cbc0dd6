// Palette files: each format read and written back byte for byte, files from other programs, damaged
// counts, wrong magic and short files refused, and replacing a document's palette with and without remap.

#include "import_export/palette_file.h"
#include "palettes/dither.h"
#include "support/palette_entry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using kp::Palette;
using kp::PaletteFile;
using kp::PaletteFormat;
using kptest::rgb;

std::vector<std::uint8_t> palfBytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// Colours that use every channel value somewhere, with doubles, and 0 and 255.
Palette palfColours() {
    Palette p{};
    // Red alone makes the entries distinct, and the odd factor 37 lets green take every value
    // once. Entry 3 is 3, 3 * 37 + 11 = 122, 255 - 3 = 252. Entry 200 is then made a double of it.
    for (int k = 0; k < 256; ++k)
        p[std::size_t(k)] = rgb(k, (k * 37 + 11) % 256, 255 - k);
    p[200] = p[3];
    return p;
}

// The header says 256 whatever count is passed, so a count of 255 yields a file that promises more
// colours than it holds.
std::string palfJascText(const Palette& p, int count = 256, const char* eol = "\r\n") {
    std::string text = std::string("JASC-PAL") + eol + "0100" + eol + "256" + eol;
    for (int k = 0; k < count; ++k) {
        const auto& e = p[std::size_t(k)];
        text += std::to_string(e.red) + ' ' + std::to_string(e.green) + ' ' + std::to_string(e.blue) + eol;
    }
    return text;
}

// This format has no count in its header, so a short file can be recognised just by counting its
// lines. Each number is padded to three places.
std::string palfGimpText(const Palette& p, int count = 256) {
    std::string text = "GIMP Palette\nName: KP Studio\nColumns: 16\n#\n";
    for (int k = 0; k < count; ++k) {
        const auto& e = p[std::size_t(k)];
        char line[48];
        std::snprintf(line, sizeof line, "%3d %3d %3d\tIndex %d\n", e.red, e.green, e.blue, k);
        text += line;
    }
    return text;
}

// Three bytes per entry give 768 in all; the reserved byte has no place in the file.
std::vector<std::uint8_t> palfRaw(const Palette& p) {
    std::vector<std::uint8_t> bytes;
    for (const auto& e : p)
        bytes.insert(bytes.end(), {e.red, e.green, e.blue});
    return bytes;
}

// The colours are followed by two 16-bit numbers, high byte first, for 772 bytes in all. A count
// of 256 is written as 1, 0, and a transparent index of 0xFFFF stands for none.
std::vector<std::uint8_t> palfAct(const Palette& p, unsigned count, unsigned transparent) {
    std::vector<std::uint8_t> bytes = palfRaw(p);
    bytes.insert(bytes.end(), {std::uint8_t(count >> 8), std::uint8_t(count), std::uint8_t(transparent >> 8),
                               std::uint8_t(transparent)});
    return bytes;
}

struct PalfGood {
    const char* what;
    std::vector<std::uint8_t> bytes;
    // Passed on to readPaletteFile. The same 768 bytes can be either format, and this flag decides
    // between Act and Raw; text files are recognised by their first line even when it is set.
    bool asRawPal;
    PaletteFormat format;
    bool trailer;
    // Also expected to be 0xFFFF for files without a trailer, the same value as for a trailer that
    // names no transparent colour.
    std::uint16_t transparent;
};

TEST(PaletteFileTest, EachFormatReadsItsColoursAndWritesBackTheSameBytes) {
    const Palette p = palfColours();
    const PalfGood cases[] = {
        {"gimp", palfBytes(palfGimpText(p)), false, PaletteFormat::Gimp, false, 0xFFFF},
        {"jasc", palfBytes(palfJascText(p)), true, PaletteFormat::Jasc, false, 0xFFFF},
        {"act 768", palfRaw(p), false, PaletteFormat::Act, false, 0xFFFF},
        {"act 772 none transparent", palfAct(p, 256, 0xFFFF), false, PaletteFormat::Act, true, 0xFFFF},
        {"act 772 transparent 0", palfAct(p, 256, 0), false, PaletteFormat::Act, true, 0},
        {"act 772 transparent 255", palfAct(p, 256, 255), false, PaletteFormat::Act, true, 255},
        {"raw pal", palfRaw(p), true, PaletteFormat::Raw, false, 0xFFFF},
    };
    for (const PalfGood& c : cases) {
        SCOPED_TRACE(c.what);
        PaletteFile file;
        ASSERT_TRUE(kp::readPaletteFile(c.bytes, file, c.asRawPal).ok());
        EXPECT_EQ(file.format, c.format);
        EXPECT_EQ(file.colours, p);
        EXPECT_EQ(file.actTrailer, c.trailer);
        EXPECT_EQ(file.actTransparent, c.transparent);
        // Writing uses nothing but the file object, so it must remember whether there was a
        // trailer and which index was transparent. Otherwise a 772 byte file would come back as
        // 768 bytes, or with another last number.
        EXPECT_EQ(kp::writePaletteFile(file), c.bytes);
    }
}

TEST(PaletteFileTest, WrittenFilesAreTheFormatsOwnAndIgnoreReservedBytes) {
    Palette p = palfColours();
    // The formats store three channels, so this byte must make no difference to the output. The
    // expected texts are built from a copy where it is 0.
    p[9].reserved = 7;
    Palette clean = p;
    clean[9].reserved = 0;
    EXPECT_EQ(kp::writePaletteFile(kp::paletteFileFor(p, PaletteFormat::Gimp)), palfBytes(palfGimpText(clean)));
    EXPECT_EQ(kp::writePaletteFile(kp::paletteFileFor(p, PaletteFormat::Jasc)), palfBytes(palfJascText(clean)));
    // A file object made from a palette has no trailer, so the result is the 768 byte form.
    EXPECT_EQ(kp::writePaletteFile(kp::paletteFileFor(p, PaletteFormat::Act)), palfRaw(clean));
    const std::string gimp = palfGimpText(clean);
    // The expected texts come from a helper in this test, so one line is also checked against a
    // literal. It pins the padding, the tab and the name of entry 3.
    EXPECT_NE(gimp.find("\n  3 122 252\tIndex 3\n"), std::string::npos);
}

TEST(PaletteFileTest, TextFilesOfOtherProgramsAreRead) {
    const Palette p = palfColours();
    // LF line ends, a GIMP file without name or columns, comments, blank lines and names of any kind.
    std::string gimp = "GIMP Palette\r\n# made elsewhere\r\n\r\n";
    // Separators mix tabs and double spaces, and odd entries carry a name while even ones end
    // after the number, so both kinds of line occur in one file.
    for (int k = 0; k < 256; ++k) {
        const auto& e = p[std::size_t(k)];
        gimp += std::to_string(e.red) + "\t" + std::to_string(e.green) + "  " + std::to_string(e.blue) +
                (k % 2 ? "\tsome colour name\r\n" : "\r\n");
    }
    const struct {
        const char* what;
        std::string text;
        PaletteFormat format;
    } cases[] = {
        {"gimp, CR LF, no name", gimp, PaletteFormat::Gimp},
        {"jasc, LF", palfJascText(p, 256, "\n"), PaletteFormat::Jasc},
        {"jasc, no last line end", palfJascText(p).substr(0, palfJascText(p).size() - 2), PaletteFormat::Jasc},
        {"jasc, trailing blank line", palfJascText(p) + "\r\n", PaletteFormat::Jasc},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PaletteFile file;
        const kp::Status read = kp::readPaletteFile(palfBytes(c.text), file);
        ASSERT_TRUE(read.ok()) << read.error();
        EXPECT_EQ(file.format, c.format);
        EXPECT_EQ(file.colours, p);
    }
}

TEST(PaletteFileTest, DamagedFilesAreRefusedWithAReasonAndLeaveTheOutputAlone) {
    const Palette p = palfColours();
    std::string jascBadValue = palfJascText(p);
    jascBadValue.replace(jascBadValue.find("\r\n3 "), 4, "\r\n300 ");
    std::string gimpWord = palfGimpText(p);
    gimpWord.replace(gimpWord.find("  3 122"), 7, "  3 12x");
    std::string jascTwo = palfJascText(p);
    jascTwo.replace(jascTwo.find("\r\n3 "), 4, "\r\n3 4\r\n");
    std::vector<std::uint8_t> riff = palfRaw(p);
    // The length of 768 bytes would be right for raw colours, so the refusal has to come from the
    // first four bytes.
    riff[0] = 'R', riff[1] = 'I', riff[2] = 'F', riff[3] = 'F';
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* reason; // a piece of the message
    } cases[] = {
        {"empty", {}, "0 bytes"},
        {"short raw", std::vector<std::uint8_t>(767, 1), "767 bytes"},
        {"long raw", std::vector<std::uint8_t>(769, 1), "769 bytes"},
        {"long act", std::vector<std::uint8_t>(773, 1), "773 bytes"},
        {"act count 255", palfAct(p, 255, 0xFFFF), "255 colours"},
        {"act count 0", palfAct(p, 0, 0xFFFF), "0 colours"},
        {"act count 257", palfAct(p, 257, 0xFFFF), "257 colours"},
        {"act transparent 256", palfAct(p, 256, 256), "transparent index 256"},
        {"riff", riff, "RIFF"},
        {"gimp magic misspelt", palfBytes("GIMP Palettes\n" + palfGimpText(p).substr(13)), "GIMP Palette"},
        {"gimp 255 colours", palfBytes(palfGimpText(p, 255)), "255 colours"},
        {"gimp 257 colours", palfBytes(palfGimpText(p) + "1 2 3\n"), "more than 256"},
        {"gimp no colours", palfBytes("GIMP Palette\nName: x\n"), "0 colours"},
        {"gimp word in a number", palfBytes(gimpWord), "line 8"},
        {"gimp negative", palfBytes("GIMP Palette\n-1 0 0\n"), "line 2"},
        {"gimp bad columns", palfBytes("GIMP Palette\nColumns: many\n"), "column count"},
        {"jasc version", palfBytes("JASC-PAL\r\n0200\r\n256\r\n"), "0100"},
        {"jasc count 16", palfBytes("JASC-PAL\r\n0100\r\n16\r\n0 0 0\r\n"), "not 256"},
        {"jasc header cut", palfBytes("JASC-PAL\r\n0100\r\n"), "not 256"},
        {"jasc 255 colours", palfBytes(palfJascText(p, 255)), "255 of its 256"},
        {"jasc 257 colours", palfBytes(palfJascText(p) + "1 2 3\r\n"), "more than its 256"},
        {"jasc value 300", palfBytes(jascBadValue), "line 7"},
        {"jasc two numbers", palfBytes(jascTwo), "line 7"},
        {"jasc name after colour", palfBytes("JASC-PAL\r\n0100\r\n256\r\n1 2 3 red\r\n"), "line 4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PaletteFile file;
        // A marker in the output object shows that a failed read has not assigned to it, not even
        // in part.
        file.name = "untouched";
        // Raw reading is allowed for all cases, so a damaged text file must be refused for its own
        // fault and not be taken as raw colours.
        const kp::Status read = kp::readPaletteFile(c.bytes, file, true);
        ASSERT_FALSE(read.ok());
        EXPECT_NE(read.error().find(c.reason), std::string::npos) << read.error();
        EXPECT_EQ(file.name, "untouched");
    }
}

TEST(PaletteFileTest, FilesOnDiskTakeTheirFormatFromTheExtension) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "kp_palette_file_test";
    std::filesystem::create_directories(dir);
    const Palette p = palfColours();
    // The upper-case extension checks that letter case is ignored. Saving as .pal gives the JASC
    // text, although raw files of that name can be read too.
    const struct {
        const char* name;
        PaletteFormat format;
        std::vector<std::uint8_t> bytes;
    } cases[] = {{"a.gpl", PaletteFormat::Gimp, palfBytes(palfGimpText(p))},
                 {"a.PAL", PaletteFormat::Jasc, palfBytes(palfJascText(p))},
                 {"a.act", PaletteFormat::Act, palfRaw(p)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = dir / c.name;
        ASSERT_TRUE(kp::savePaletteFile(path, p).ok());
        std::ifstream in(path, std::ios::binary);
        // The bytes on disk are compared before the file is loaded again, so a mistake shared by
        // writer and reader cannot cancel itself out.
        const std::vector<std::uint8_t> written{std::istreambuf_iterator<char>(in), {}};
        EXPECT_EQ(written, c.bytes);
        PaletteFile file;
        ASSERT_TRUE(kp::loadPaletteFile(path, file).ok());
        EXPECT_EQ(file.format, c.format);
        EXPECT_EQ(file.colours, p);
    }
    // A raw file named .pal reads as raw colours.
    {
        // The inner scope closes the stream, which puts all 768 bytes on disk before the load
        // below.
        std::ofstream out(dir / "raw.pal", std::ios::binary);
        const auto raw = palfRaw(p);
        out.write(reinterpret_cast<const char*>(raw.data()), std::streamsize(raw.size()));
    }
    PaletteFile file;
    ASSERT_TRUE(kp::loadPaletteFile(dir / "raw.pal", file).ok());
    EXPECT_EQ(file.format, PaletteFormat::Raw);
    // Saving picks the format from the extension, so an unknown one is an error and not a reason
    // to fall back on some format.
    EXPECT_FALSE(kp::savePaletteFile(dir / "a.txt", p).ok());
    EXPECT_FALSE(kp::loadPaletteFile(dir / "missing.gpl", file).ok());
    std::filesystem::remove_all(dir);
}

kp::KpDocument palfDocument(const Palette& palette) {
    kp::KpDocument doc;
    doc.palette() = palette;
    kp::Tile a{}, b{};
    for (std::size_t i = 0; i < kp::kTileBytes; ++i) {
        // 1024 pixels run through all 256 indices four times, so this tile shows what happens to
        // each index. The other tile uses index 7 alone, the entry whose colour the replacement
        // removes.
        a[i] = std::uint8_t(i % 256);
        b[i] = std::uint8_t(7);
    }
    doc.tiles.push_back(a);
    doc.tiles.push_back(b);
    return doc;
}

TEST(PaletteFileTest, ReplacingThePaletteKeepsIndicesOrRemapsThroughDither) {
    Palette old = palfColours();
    old[5].reserved = 3;
    Palette next = old;
    // Entry 7 changes; its old colour is nowhere in the new palette. Entry 9 changes but its old colour
    // stays at 60. Entry 5 keeps its colour.
    next[7] = rgb(1, 2, 3);
    // This overwrites entry 60 as well, so pixels with index 60 also have to find a new entry.
    next[60] = rgb(old[9].red, old[9].green, old[9].blue);
    next[9] = rgb(250, 250, 250);
    next[5].reserved = 0;

    kp::KpDocument kept = palfDocument(old);
    const kp::TileBank before = kept.tiles;
    // The return value tells whether tiles changed, not whether the palette did: it is false here
    // although entry 7 is new.
    EXPECT_FALSE(kp::replacePalette(kept, next, false));
    EXPECT_TRUE(kept.tiles == before);
    EXPECT_EQ(kept.palette()[7], next[7]);
    EXPECT_EQ(kept.palette()[5].reserved, 3); // the reserved bytes are the document's own

    kp::KpDocument remapped = palfDocument(old);
    EXPECT_TRUE(kp::replacePalette(remapped, next, true));
    // Against Dither's own choice for each colour that moved, in the palette as it now is.
    kp::DitherCache cache;
    const Palette& now = remapped.palette();
    for (std::size_t i = 0; i < kp::kTileBytes; ++i) {
        const std::uint8_t was = before[0][i];
        const kp::PaletteEntry colour = rgb(old[was].red, old[was].green, old[was].blue);
        // Both sides are rebuilt from the three channels, so a difference in the reserved byte
        // alone does not count as a moved colour. An index whose colour stayed is kept without
        // asking Dither.
        const bool same = rgb(now[was].red, now[was].green, now[was].blue) == colour;
        const int expected = same ? was : kp::Dither(0, 0, colour, now, cache);
        ASSERT_EQ(remapped.tiles[0][i], expected) << "pixel " << i;
    }
    // The old colour of entry 9 is found exactly at 60, so these pixels look the same after the
    // change.
    EXPECT_EQ(remapped.tiles[0][9], 60);
    EXPECT_EQ(remapped.tiles[1][0], kp::Dither(0, 0, rgb(old[7].red, old[7].green, old[7].blue), now, cache));
    EXPECT_NE(remapped.tiles[1][0], 7);

    // The same palette again changes nothing, even where it holds a colour twice (3 and 200).
    kp::KpDocument same = palfDocument(old);
    // Index 200 must stay 200. A remap that searched for every colour would find the equal entry 3
    // first, changing the tiles without any visible reason.
    EXPECT_FALSE(kp::replacePalette(same, old, true));
    EXPECT_TRUE(same.tiles == before);
    EXPECT_EQ(same.palette(), old);
}

} // namespace
