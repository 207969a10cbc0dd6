// kptool export: one layer of a whole terrain as the 8-bit BMP the editor writes.

#include "kptool/kptool_commands.h"
#include "kptool/kptool_rewrite.h"

#include "document/kp_reader.h"
#include "import_export/bmp_export.h"

#include <string>
#include <vector>

namespace kptool {

int exportLayer(const Args& args) {
    const std::string out = args.value("-o");
    const std::string& file = args[0];
    const kp::BmpLayer layer = args.value("--layer") == "top" ? kp::BmpLayer::Top : kp::BmpLayer::Ground;
    kp::KpDocument doc;
    const kp::Status read = kp::readKpFile(file, doc);
    if (!read.ok())
        return fileError(file, read);
    const int index = terrainNamed(doc, args[1]);
    if (index < 0)
        return fileError(file, noTerrain(doc, args[1]));

    // Every cell selected: the picture is the whole terrain whichever way the border option stands.
    const kp::Terrain& terrain = doc.terrains[std::size_t(index)];
    const std::vector<std::uint8_t> all(terrain.cellCount(), 1);
    const auto write = kp::namesPng(out) ? &kp::writeLayerPng : &kp::writeLayerBmp;
    const kp::Status written = write(out, doc, terrain, all, layer, true);
    if (!written.ok())
        return fileError(out, written);
    return 0;
}

} // namespace kptool
