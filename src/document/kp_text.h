#pragma once

// The text form of a KP file: every byte of the file as ASCII lines, for review, version control and
// scripts, and back to exactly the same bytes. One line per palette entry, per row of a tile and per
// cell; cells name tiles by a short id made from the tile's bytes, so renumbering the bank does not
// rewrite them. packaging/man/kptool.1 gives the syntax of every line.

#include "document/byte_buffer.h"
#include "document/status.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace kp {

// Writes the text of a KP file of either layout, in pieces, through write (which returns false to
// stop). A file the editor cannot open is refused before anything is written.
using TextWriter = std::function<bool(std::string_view)>;
Status dumpKpText(std::span<const std::uint8_t> file, const TextWriter& write);

// The bytes the text stands for, handed in pieces to write (which returns false to stop). A mistake fails
// with "line N: " and what was expected there; by then some pieces may have been handed on.
// With rewrite, the counts that go before the tiles and terrains are written as placeholders and put
// over them through rewrite (offset from the start of the file) once everything else is handed on;
// without it, where nothing can be written over (a pipe), the text is first read through to count them.
using ByteSink = std::function<bool(std::span<const std::uint8_t>)>;
using HeadRewriter = std::function<bool(std::uint64_t offset, std::span<const std::uint8_t> bytes)>;
Status buildKpText(std::string_view text, const ByteSink& write, const HeadRewriter* rewrite = nullptr);
// The same into memory, left empty on failure.
Status buildKpText(std::string_view text, ByteBuffer& out);

// The id a tile's bytes have in the text form, before any suffix: 12 hexadecimal digits.
std::string tileTextId(std::span<const std::uint8_t, 1024> tile);

} // namespace kp
