/*
 * Turns palette files into a PaletteFile and back, and gives a document new colours. Loading goes
 * from path to bytes to readPaletteFile, which picks a reader by the opening bytes or, failing
 * those, by the length. Saving takes the format from the path's ending, builds a PaletteFile,
 * turns it into bytes and writes them in one atomic step. Readers fill a local PaletteFile and
 * move it out only after the last check, so a failure leaves the caller's untouched.
 * replacePalette works on the document alone and stores the new palette last, because remapping
 * needs the old colours.
 */
#include "import_export/palette_file.h"

#include "document/byte_source.h"
#include "document/file_io.h"
#include "palettes/dither.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <charconv>
#include <fstream>
#include <iterator>
#include <string_view>

namespace kp {

namespace {

constexpr std::size_t kRawBytes = 768;
// The 768 colour bytes, then a count and a transparent index of two bytes each.
constexpr std::size_t kActBytes = 772;
constexpr std::string_view kGimpMagic = "GIMP Palette";
constexpr std::string_view kJascMagic = "JASC-PAL";
constexpr std::string_view kWrittenName = "KP Studio";

// The length is compared first, so a file shorter than the text is never read past its end.
bool startsWith(std::span<const std::uint8_t> bytes, std::string_view text) {
    return bytes.size() >= text.size() && std::equal(text.begin(), text.end(), bytes.begin(),
                                                     [](char c, std::uint8_t b) { return std::uint8_t(c) == b; });
}

// The text's lines one at a time, each without its LF or CR LF; a last LF starts no line. Read as they
// come, so a file of a million blank lines costs no more than one.
class Lines {
public:
    // Holds only a view: the text must outlive this object and the lines it gives out.
    explicit Lines(std::string_view text) : m_rest(text) {}

    // The next line, or false at the end of the text.
    bool next(std::string_view& line) {
        if (m_rest.empty())
            return false;
        const std::size_t end = m_rest.find('\n');
        // Without a further LF, end is npos and substr takes all that is left.
        line = m_rest.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // Steps over the LF as well: "a\n\nb" gives "a", "" and "b", while "a\n" gives just "a".
        m_rest.remove_prefix(end == std::string_view::npos ? m_rest.size() : end + 1);
        ++m_count;
        return true;
    }
    // The number of the line next() gave last, from 1.
    std::string number() const { return "line " + std::to_string(m_count); }

private:
    std::string_view m_rest;
    std::size_t m_count = 0;
};

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Without blanks, or carriage returns, at either end.
std::string_view trimmed(std::string_view s) {
    const auto space = [](char c) { return isBlank(c) || c == '\r'; };
    while (!s.empty() && space(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && space(s.back()))
        s.remove_suffix(1);
    return s;
}

// Reads the number at the start of s (after blanks) as a colour channel; s is left after it.
bool channel(std::string_view& s, std::uint8_t& value) {
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    int v = -1;
    // from_chars takes a minus sign, so "-1" parses and is refused by the range test; "+1" and
    // numbers too large for an int fail through ec.
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || v < 0 || v > 255)
        return false;
    // A channel ends at a blank or the line's end, never inside a word such as "12abc".
    s.remove_prefix(std::size_t(end - s.data()));
    if (!s.empty() && !isBlank(s.front()))
        return false;
    value = std::uint8_t(v);
    return true;
}

// "R G B" then, when names are allowed, anything after a blank.
bool colourLine(std::string_view line, PaletteEntry& entry, bool nameAllowed) {
    // The order matters, as each call eats its number from the front of line. On failure entry may
    // be half filled, so callers must drop it.
    if (!channel(line, entry.red) || !channel(line, entry.green) || !channel(line, entry.blue))
        return false;
    // "255 0 0 Red" passes when names are allowed and fails otherwise, because " Red" is left
    // over.
    return nameAllowed || trimmed(line).empty();
}

Status readGimp(std::string_view text, PaletteFile& out) {
    Lines lines(text);
    std::string_view raw;
    // Stricter than the caller's prefix test: "GIMP Palette 2" gets this far and is refused here.
    if (!lines.next(raw) || trimmed(raw) != kGimpMagic)
        return Status::failure("not a GIMP palette: the first line is not \"GIMP Palette\"");
    PaletteFile file;
    file.format = PaletteFormat::Gimp;
    std::size_t colours = 0;
    while (lines.next(raw)) {
        const std::string_view line = trimmed(raw);
        if (line.empty() || line.front() == '#')
            continue;
        // Header lines count only before the first colour. Further down, a "Name:" line is read as
        // a colour and refused.
        if (colours == 0 && line.starts_with("Name:")) {
            file.name = std::string(trimmed(line.substr(5)));
            continue;
        }
        if (colours == 0 && line.starts_with("Columns:")) {
            std::string_view rest = trimmed(line.substr(8));
            int columns = -1;
            // The count is checked but not kept, and writePaletteFile puts 16 there. An empty
            // "Columns:" is refused, since there is no number to parse.
            const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), columns);
            if (ec != std::errc() || end != rest.data() + rest.size() || columns < 0 || columns > 256)
                return Status::failure("GIMP palette, " + lines.number() + ": a column count of 0 to 256 expected");
            continue;
        }
        PaletteEntry entry;
        if (!colourLine(line, entry, true))
            return Status::failure("GIMP palette, " + lines.number() +
                                   ": three numbers of 0 to 255 (red, green, blue) expected");
        // Tested before storing, so a 257th colour never reaches colours[256].
        if (colours == 256)
            return Status::failure("GIMP palette with more than 256 colours; a KP palette has 256");
        file.colours[colours++] = entry;
    }
    if (colours != 256)
        return Status::failure("GIMP palette with " + std::to_string(colours) +
                               " colours; a KP palette has 256");
    out = std::move(file);
    return Status::success();
}

Status readJasc(std::string_view text, PaletteFile& out) {
    Lines lines(text);
    std::string_view line;
    if (!lines.next(line) || trimmed(line) != kJascMagic)
        return Status::failure("not a JASC palette: the first line is not \"JASC-PAL\"");
    if (!lines.next(line) || trimmed(line) != "0100")
        return Status::failure("JASC palette of an unknown version: line 2 is not \"0100\"");
    if (!lines.next(line) || trimmed(line) != "256")
        return Status::failure("JASC palette whose count (line 3) is not 256; a KP palette has 256");
    PaletteFile file;
    file.format = PaletteFormat::Jasc;
    std::size_t colours = 0;
    // The count is tested first, so the line after the 256th colour is left for the loop that
    // looks for surplus. A blank line among the colours is refused here, whereas readGimp skips
    // it.
    while (colours < 256 && lines.next(line)) {
        if (!colourLine(line, file.colours[colours++], false))
            return Status::failure("JASC palette, " + lines.number() +
                                   ": three numbers of 0 to 255 (red, green, blue) expected");
    }
    if (colours != 256)
        return Status::failure("JASC palette that ends after " + std::to_string(colours) +
                               " of its 256 colours");
    while (lines.next(line))
        if (!trimmed(line).empty())
            return Status::failure("JASC palette with more than its 256 colours (" + lines.number() + ")");
    out = std::move(file);
    return Status::success();
}

} // namespace

// Never gives Raw: a .pal name stands for JASC, so raw files can be read but are not written by
// name.
std::optional<PaletteFormat> paletteFormatForPath(const std::filesystem::path& path) {
    std::string ext = path.extension().string();
    // The character goes through unsigned char because tolower is undefined for negative values,
    // which a plain char can hold.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (ext == ".gpl")
        return PaletteFormat::Gimp;
    if (ext == ".pal")
        return PaletteFormat::Jasc;
    if (ext == ".act")
        return PaletteFormat::Act;
    return std::nullopt;
}

Status readPaletteFile(std::span<const std::uint8_t> bytes, PaletteFile& out, bool asRawPal) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // The opening text is tested before the length, so a text palette that happens to be 768 bytes
    // long is still read as text.
    if (startsWith(bytes, kGimpMagic))
        return readGimp(text, out);
    if (startsWith(bytes, kJascMagic))
        return readJasc(text, out);
    // Must come before the length test, or a RIFF file of 768 or 772 bytes would pass for raw
    // colours.
    if (startsWith(bytes, "RIFF"))
        return Status::failure("a RIFF (Microsoft) palette, which is not read; save it as JASC, GIMP or "
                               "Adobe .act");
    if (bytes.size() != kRawBytes && bytes.size() != kActBytes)
        return Status::failure("not a palette file: neither \"GIMP Palette\" nor \"JASC-PAL\", and " +
                               std::to_string(bytes.size()) +
                               " bytes where raw colours take 768 (772 in an Adobe .act with a count)");
    PaletteFile file;
    // asRawPal has no say over 772 bytes; those are always Act.
    file.format = asRawPal && bytes.size() == kRawBytes ? PaletteFormat::Raw : PaletteFormat::Act;
    for (std::size_t k = 0; k < 256; ++k) {
        file.colours[k].red = bytes[3 * k];
        file.colours[k].green = bytes[3 * k + 1];
        file.colours[k].blue = bytes[3 * k + 2];
    }
    if (bytes.size() == kActBytes) {
        // High byte first: 0x01 0x00 gives 1 * 256 + 0 = 256, the one count accepted.
        const unsigned count = unsigned(bytes[768]) << 8 | bytes[769];
        const unsigned transparent = unsigned(bytes[770]) << 8 | bytes[771];
        if (count != 256)
            return Status::failure("Adobe palette of " + std::to_string(count) +
                                   " colours; a KP palette has 256");
        // 0xFFFF means no transparent index, so it is let through before the range test.
        if (transparent != 0xFFFF && transparent > 255)
            return Status::failure("Adobe palette whose transparent index " + std::to_string(transparent) +
                                   " is past its 256 colours");
        file.actTrailer = true;
        file.actTransparent = std::uint16_t(transparent);
    }
    out = std::move(file);
    return Status::success();
}

std::vector<std::uint8_t> writePaletteFile(const PaletteFile& file) {
    std::string text;
    switch (file.format) {
    case PaletteFormat::Gimp:
        text = "GIMP Palette\nName: " + file.name + "\nColumns: 16\n#\n";
        for (std::size_t k = 0; k < 256; ++k) {
            const PaletteEntry& e = file.colours[k];
            char line[48];
            // The longest line, "255 255 255", a tab, "Index 255" and the LF, is 22 characters, so
            // n always stays within the buffer.
            const int n = std::snprintf(line, sizeof line, "%3d %3d %3d\tIndex %zu\n", e.red, e.green, e.blue, k);
            text.append(line, std::size_t(n));
        }
        break;
    case PaletteFormat::Jasc:
        text = "JASC-PAL\r\n0100\r\n256\r\n";
        for (const PaletteEntry& e : file.colours)
            text += std::to_string(e.red) + ' ' + std::to_string(e.green) + ' ' + std::to_string(e.blue) + "\r\n";
        break;
    case PaletteFormat::Act:
    case PaletteFormat::Raw: {
        std::vector<std::uint8_t> bytes;
        bytes.reserve(kActBytes);
        for (const PaletteEntry& e : file.colours) {
            bytes.push_back(e.red);
            bytes.push_back(e.green);
            bytes.push_back(e.blue);
        }
        // Raw never gets the trailer, even if actTrailer is set. The count is fixed at 0x0100, as
        // colours always holds 256 entries.
        if (file.format == PaletteFormat::Act && file.actTrailer) {
            bytes.insert(bytes.end(), {0x01, 0x00, std::uint8_t(file.actTransparent >> 8),
                                       std::uint8_t(file.actTransparent & 0xFF)});
        }
        return bytes;
    }
    }
    // Only the two text formats get here; the binary ones have returned their bytes already.
    return {text.begin(), text.end()};
}

// actTrailer stays false, so a new .act file has 768 bytes and no transparent index.
PaletteFile paletteFileFor(const Palette& palette, PaletteFormat format) {
    PaletteFile file;
    file.format = format;
    for (std::size_t k = 0; k < 256; ++k) {
        file.colours[k] = palette[k];
        // A palette file has no place for the reserved byte. Zeroed, the result can equal the same
        // file read back.
        file.colours[k].reserved = 0;
    }
    if (format == PaletteFormat::Gimp)
        file.name = std::string(kWrittenName);
    return file;
}

Status loadPaletteFile(const std::filesystem::path& path, PaletteFile& out) {
    // Opened without waiting: a pipe, a device or a folder is refused at once, as every reader does.
    std::unique_ptr<FileSource> file;
    if (const Status opened = FileSource::open(path, file); !opened.ok())
        return opened;
    // No palette file is anywhere near this long; a longer one is refused before it is read whole.
    constexpr std::uint64_t kLongest = 1 << 20;
    // Refused before the buffer is allocated, so a huge file costs no memory.
    if (file->size() > kLongest)
        return Status::failure("too long for a palette file (" + std::to_string(file->size()) + " bytes)");
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file->size()));
    // The size was taken at opening, and a file that has shrunk since then throws ShortInput,
    // which becomes an ordinary failure here.
    try {
        file->read(bytes.data(), bytes.size());
    } catch (const ShortInput&) {
        return Status::failure("cannot be read: it ends early");
    }
    // The extension only settles whether 768 raw bytes are called Raw or Act. A GIMP file named
    // .pal is still read as GIMP.
    return readPaletteFile(bytes, out, paletteFormatForPath(path) == PaletteFormat::Jasc);
}

Status savePaletteFile(const std::filesystem::path& path, const Palette& palette) {
    const std::optional<PaletteFormat> format = paletteFormatForPath(path);
    // An unknown ending is refused before anything is written.
    if (!format)
        return Status::failure("a palette file's name ends in .gpl, .pal or .act");
    const std::vector<std::uint8_t> bytes = writePaletteFile(paletteFileFor(palette, *format));
    // The writer takes a list of pieces; this is a list of one, and bytes must stay alive until
    // the call returns.
    const ByteSpan piece(bytes);
    return writeFileAtomically(path, std::span<const ByteSpan>(&piece, 1), Flush::BySystem);
}

std::array<std::uint8_t, 256> paletteRemapTable(const Palette& from, const Palette& to) {
    std::array<std::uint8_t, 256> table{};
    DitherCache cache(DitherMode::Nearest);
    // Zeroes the reserved byte, so entries that differ only there count as the same colour.
    const auto rgb = [](const PaletteEntry& e) { return PaletteEntry{e.blue, e.green, e.red, 0}; };
    // A colour still at its own place keeps its index without asking Dither. So when a palette
    // holds one colour twice, pixels cannot drift from one entry to its twin.
    for (std::size_t k = 0; k < 256; ++k)
        table[k] = rgb(from[k]) == rgb(to[k]) ? std::uint8_t(k) : std::uint8_t(Dither(0, 0, rgb(from[k]), to, cache));
    return table;
}

bool replacePalette(KpDocument& doc, const Palette& palette, bool remap) {
    // Starts from the document's own palette so that the reserved bytes survive; only the three
    // channels are taken over.
    Palette next = doc.palette();
    for (std::size_t k = 0; k < 256; ++k) {
        next[k].red = palette[k].red;
        next[k].green = palette[k].green;
        next[k].blue = palette[k].blue;
    }
    bool changed = false;
    if (remap) {
        // Has to run while the document still holds its old palette, whose colours the table is
        // built from.
        const std::array<std::uint8_t, 256> table = paletteRemapTable(doc.palette(), next);
        bool identity = true;
        for (std::size_t k = 0; k < 256; ++k)
            identity = identity && table[k] == k;
        if (!identity) {
            for (std::size_t t = 0; t < doc.tiles.size(); ++t) {
                const Tile& tile = doc.tiles[t];
                // Looks before editing, so a tile that uses no moved index is never opened for
                // change and does not count as changed.
                if (std::none_of(tile.begin(), tile.end(), [&](std::uint8_t p) { return table[p] != p; }))
                    continue;
                Tile& own = doc.tiles.edit(t);
                // Each pixel is looked up once. If the table sends 1 to 2 and 2 to 3, a pixel of 1
                // ends as 2 and not 3.
                for (std::uint8_t& p : own)
                    p = table[p];
                changed = true;
            }
        }
    }
    // Stored in every case, so a false result speaks of the tiles alone and the shown colours may
    // still differ.
    doc.palette() = next;
    return changed;
}

} // namespace kp
