#pragma once

#include "status.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>

namespace kp {

using ByteSpan = std::span<const std::uint8_t>;

// How far a save waits for its bytes. ToDisk forces them onto the disk before the new file replaces the
// old one, so not even a power cut can cost the user the file. Batch tools whose input stays where it is
// leave that to the system, as cp does: the file is still replaced only once every byte is written.
enum class Flush { ToDisk, BySystem };

// Writes the pieces, in order, to a new file beside the target and renames it over the target once
// every byte is on disk, so a failure leaves any old file untouched. Saving through a symbolic link
// replaces the file it points to. A replaced file keeps its permission bits.
Status writeFileAtomically(const std::filesystem::path& target, std::span<const ByteSpan> pieces,
                           Flush flush = Flush::ToDisk);

// The same, for contents made while they are written: produce hands each piece to write, which
// returns false once a write has failed; produce returns false to give up.
using ByteWriter = std::function<bool(ByteSpan)>;
Status writeFileAtomically(const std::filesystem::path& target,
                           const std::function<bool(const ByteWriter& write)>& produce,
                           Flush flush = Flush::ToDisk);

} // namespace kp
