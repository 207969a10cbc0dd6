#pragma once

#include "status.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>

namespace kp {

using ByteSpan = std::span<const std::uint8_t>;

// Writes the pieces, in order, to a new file beside the target and renames it over the target once
// every byte is on disk, so a failure leaves any old file untouched. Saving through a symbolic link
// replaces the file it points to. A replaced file keeps its permission bits.
Status writeFileAtomically(const std::filesystem::path& target, std::span<const ByteSpan> pieces);

// The same, for contents made while they are written: produce hands each piece to write, which
// returns false once a write has failed; produce returns false to give up.
using ByteWriter = std::function<bool(ByteSpan)>;
Status writeFileAtomically(const std::filesystem::path& target,
                           const std::function<bool(const ByteWriter& write)>& produce);

} // namespace kp
