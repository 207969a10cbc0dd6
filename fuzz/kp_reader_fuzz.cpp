// Feeds arbitrary bytes to the KP reader. Whatever it accepts must survive a write and a second read
// unchanged; whatever it refuses must leave the empty document.

#include "document/kp_document.h"
#include "document/kp_reader.h"
#include "document/kp_writer.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kp::KpDocument doc;
    if (!kp::readKp({data, size}, doc).ok()) {
        if (doc.tileCount() != 0 || doc.terrainCount() != 0 || doc.loaded)
            std::abort();
        return 0;
    }
    doc.terrainType = kp::normalisedTerrainType(doc.terrainType);
    std::vector<std::uint8_t> bytes;
    if (!kp::encodeKp(doc, bytes).ok())
        std::abort();
    kp::KpDocument back;
    if (!kp::readKp(bytes, back).ok())
        std::abort();
    if (back.terrainType != doc.terrainType || !(back.bitmapInfo == doc.bitmapInfo) ||
        back.tiles != doc.tiles || back.terrains != doc.terrains)
        std::abort();
    return 0;
}
