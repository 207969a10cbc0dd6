#pragma once

// Palette files other paint programs read and write: GIMP .gpl, JASC .pal, Adobe .act and the raw
// 768-byte .pal. Plain C++, so kptool and the fuzzer use it without Qt.

#include "document/bitmap_info.h"
#include "document/kp_document.h"
#include "document/status.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kp {

enum class PaletteFormat {
    Gimp, // "GIMP Palette", a name, then 256 lines of R G B and a name
    Jasc, // "JASC-PAL", "0100", "256", then 256 lines of R G B, lines ending in CR LF
    Act,  // 768 bytes of R G B, or 772 with a big-endian count and transparent index after them
    Raw,  // 768 bytes of R G B, named .pal
};

// A palette file as read: the 256 colours (reserved bytes 0) and what else its format holds, so that
// writing it again gives the same bytes for any file this module writes.
struct PaletteFile {
    PaletteFormat format = PaletteFormat::Gimp;
    Palette colours{};
    std::string name;                // Gimp: the "Name:" line's text
    bool actTrailer = false;         // Act: the file is 772 bytes long
    std::uint16_t actTransparent = 0xFFFF; // Act with trailer: the transparent index, 0xFFFF for none
    friend bool operator==(const PaletteFile&, const PaletteFile&) = default;
};

// The format a file is written in by its name's extension (case ignored): .gpl, .pal (JASC), .act.
std::optional<PaletteFormat> paletteFormatForPath(const std::filesystem::path& path);

// Reads a palette file's bytes. The format comes from the bytes: "GIMP Palette" and "JASC-PAL" open the
// text formats; 772 bytes are an Adobe .act with its count; 768 bytes are raw colours, kept as Act when
// asRawPal is false. Every count is checked; anything else is refused with a one-line reason, and out is
// left untouched.
Status readPaletteFile(std::span<const std::uint8_t> bytes, PaletteFile& out, bool asRawPal = false);

// The bytes of a palette file in its format.
std::vector<std::uint8_t> writePaletteFile(const PaletteFile& file);

// The file the program writes for a palette: its colours, named "KP Studio" in a GIMP palette.
PaletteFile paletteFileFor(const Palette& palette, PaletteFormat format);

// Reads and writes palette files on disk; the format of a written file follows its extension.
Status loadPaletteFile(const std::filesystem::path& path, PaletteFile& out);
Status savePaletteFile(const std::filesystem::path& path, const Palette& palette);

// Gives the document the colours of palette (each entry keeps its reserved byte). Without remap the
// tiles keep their indices, so their colours change. With remap each index whose colour the new palette
// holds at the same place stays; every other one goes to the entry Dither (nearest) picks for its old
// colour in the new palette. Returns whether any tile changed.
bool replacePalette(KpDocument& doc, const Palette& palette, bool remap);

// The index each old index becomes under replacePalette with remap.
std::array<std::uint8_t, 256> paletteRemapTable(const Palette& from, const Palette& to);

} // namespace kp
