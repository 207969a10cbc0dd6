#pragma once

#include "document/status.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <variant>

namespace kp {

using ByteSpan = std::span<const std::uint8_t>;

// How far a save waits for its bytes. ToDisk forces them onto the disk before the new file replaces the
// old one, so not even a power cut can cost the user the file. Batch tools whose input stays where it is
// leave that to the system, as cp does: the file is still replaced only once every byte is written.
enum class Flush { ToDisk, BySystem };

// Writes the pieces, in order, to a new file beside the target and renames it over the target once
// every byte is on disk, so a failure leaves any old file untouched. Saving through a symbolic link (a
// chain of them, or one that dangles) writes the file it points to, with the temporary file beside that
// file, and leaves the link in place. A replaced file keeps its permission bits. An existing pipe, device
// or other node that is not a regular file is never replaced: the bytes are written straight into it,
// as cp does, so /dev/null and /dev/stdout work as targets.
Status writeFileAtomically(const std::filesystem::path& target, std::span<const ByteSpan> pieces,
                           Flush flush = Flush::ToDisk);

// A run of bytes of another open file, for a file that repeats a long run of one that exists: the system
// copies it without its passing through this program.
struct FileRange {
    int fd = -1;
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
};
using FilePiece = std::variant<ByteSpan, FileRange>;

// The same with pieces of either kind. A range the other file no longer holds whole fails the write.
Status writeFileAtomically(const std::filesystem::path& target, std::span<const FilePiece> pieces,
                           Flush flush = Flush::ToDisk);

// The same with the pieces handed over a batch at a time while they are made, so that a file of millions of
// small runs never needs a list of them all: produce hands each batch to write, which returns false once a
// write has failed; produce returns false to give up. A batch need only live until write returns.
using PieceWriter = std::function<bool(std::span<const FilePiece>)>;
Status writeFileAtomicallyInBatches(const std::filesystem::path& target,
                                    const std::function<bool(const PieceWriter& write)>& produce,
                                    Flush flush = Flush::ToDisk);

// The same, for contents made while they are written: produce hands each piece to write, which
// returns false once a write has failed; produce returns false to give up.
using ByteWriter = std::function<bool(ByteSpan)>;
Status writeFileAtomically(const std::filesystem::path& target,
                           const std::function<bool(const ByteWriter& write)>& produce,
                           Flush flush = Flush::ToDisk);

// The same, for contents some of whose first bytes are known only at the end: produce may also call
// rewrite(offset, bytes) to write over bytes it has handed on. rewrite is null when the target is not a
// regular file (a pipe or a device, written straight through), which cannot be written over.
using ByteRewriter = std::function<bool(std::uint64_t offset, ByteSpan bytes)>;
Status writeFileAtomicallyRewriting(
    const std::filesystem::path& target,
    const std::function<bool(const ByteWriter& write, const ByteRewriter* rewrite)>& produce,
    Flush flush = Flush::ToDisk);

} // namespace kp
