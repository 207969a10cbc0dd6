#pragma once

#include "document/kp_document.h"
#include "document/status.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace kp {

// One recovery copy on disk: a short header naming the document's own path (absolute; empty for a
// tileset never saved) and when the copy was taken, followed by exactly the bytes Save would write.
//
//   "KPRECOV1"  u64 milliseconds since 1970 (UTC)  u32 path length  path (the system's bytes)  u64 KP length
//   KP bytes
//
// Numbers are little-endian, as in KP files.
struct RecoveryHeader {
    std::string documentPath;
    std::int64_t takenAtMs = 0;
};

// The whole copy of doc, taken at takenAtMs. Fails only where Save would fail.
Status encodeRecoveryCopy(const KpDocument& doc, std::int64_t takenAtMs, std::vector<std::uint8_t>& out);

// Reads a copy back with the KP reader's care: every length is checked against the bytes there really
// are, and the KP part must fill the rest exactly. On success doc holds the tileset as its last Save
// would have reopened it, with its own path, marked modified; on failure doc is left empty.
Status decodeRecoveryCopy(std::span<const std::uint8_t> bytes, RecoveryHeader& header, KpDocument& doc);

// The largest copy read back: 2 GB, far past any tileset an editor holds (its 32768 tiles are 32 MB). A
// larger copy is damage or something put in its place, and is refused without being read.
inline constexpr std::uint64_t kLargestRecoveryCopy = std::uint64_t(2) << 30;

// The same from a copy on disk, read a part at a time. Only a regular file is read: a symbolic link, a
// pipe or a device in the recovery folder is refused ("not a regular file"), as is a copy larger than
// kLargestRecoveryCopy.
Status readRecoveryCopyFile(const std::filesystem::path& path, RecoveryHeader& header, KpDocument& doc);

} // namespace kp
