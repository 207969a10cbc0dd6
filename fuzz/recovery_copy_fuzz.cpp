// Feeds arbitrary bytes to the reader of recovery copies. What it accepts must give back the same copy when
// written again; what it refuses must leave the empty document.

#include "document/kp_reader.h"
#include "document/kp_writer.h"
#include "recovery/recovery_copy.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kp::RecoveryHeader header;
    kp::KpDocument doc;
    if (!kp::decodeRecoveryCopy({data, size}, header, doc).ok()) {
        if (doc.tileCount() != 0 || doc.terrainCount() != 0 || doc.loaded)
            std::abort();
        return 0;
    }
    if (!doc.modified || doc.filePath.native() != header.documentPath)
        std::abort();
    // A word of the game's own layout would be read back as that layout: the editor settles it first.
    doc.terrainType = kp::normalisedTerrainType(doc.terrainType);
    std::vector<std::uint8_t> kp;
    if (!kp::encodeKp(doc, kp).ok())
        std::abort();
    kp::KpDocument again;
    if (!kp::readKp(kp, again).ok() || again.tiles != doc.tiles || again.terrains != doc.terrains)
        std::abort();
    return 0;
}
