#pragma once

#include "document/file_io.h"
#include "document/kp_document.h"
#include "document/status.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace kp {

// The type code stored in every terrain record: the terrain-type word when it is 0, 1 or 2, else 3.
std::uint8_t terrainRecordTypeCode(std::int32_t terrainType);

// The document in the chunked "Brix 2.0" layout, byte for byte. Fails only for a terrain whose size
// and layers disagree.
Status encodeKp(const KpDocument& doc, std::vector<std::uint8_t>& out);

// Saves the document at path without ever leaving a half-written file there: on failure any old file
// is untouched and the document is unchanged. On success sets the loaded flag and clears the modified
// flag; the document's path is the caller's business.
Status writeKpFile(const std::filesystem::path& path, KpDocument& doc, Flush flush = Flush::ToDisk);

// A KP file of this layout, open, whose first tiles are the document's first tiles byte for byte: the
// document was read from it with none of its tiles dropped and has only had tiles added since.
struct TilesOnFile {
    int fd = -1;
    std::size_t tiles = 0;
};

// The same, with those tiles copied from the file by the system rather than written from memory: a
// merge of two big files then costs little more than a copy of them.
Status writeKpFile(const std::filesystem::path& path, KpDocument& doc, Flush flush, const TilesOnFile& from);

// The size of the head of this layout: where the tiles begin.
inline constexpr std::size_t kKpHeadBytes = 1088;

} // namespace kp
