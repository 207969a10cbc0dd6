#pragma once

#include "file_io.h"
#include "kp_document.h"
#include "status.h"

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

} // namespace kp
