#pragma once

#include "document/kp_document.h"
#include "document/status.h"

#include <cstdint>
#include <filesystem>
#include <span>

namespace kp {

// The two layouts of a KP file: the chunked one the editor writes, and the game's own, where every
// tile carries its own bitmap info.
enum class KpVariant { Brix, Official };

// Replaces the document's terrain-type word, bitmap info, tiles and terrains with those of the file,
// compacts the tile bank, sets the loaded flag and clears the modified flag. The path, selection and
// views are the caller's business.
//
// On failure the document is left empty; its terrain-type word (and, in the Brix layout, its bitmap
// info) keep whatever the file supplied before the failure. Every count is checked against the bytes
// the file really has before anything is allocated, and a cell naming a tile outside the bank fails the
// read. When variant is given it receives the layout the file was read as.
Status readKp(std::span<const std::uint8_t> bytes, KpDocument& doc, KpVariant* variant = nullptr);
Status readKpFile(const std::filesystem::path& path, KpDocument& doc, KpVariant* variant = nullptr);
// The same from the current offset of a source to its end, the KP file's first byte being offset 0.
class ByteSource;
Status readKpFrom(ByteSource& in, KpDocument& doc, KpVariant* variant = nullptr);

} // namespace kp
