// kptool info [--json] FILE: what a KP file holds, in plain lines or as JSON.

#include "kptool/kptool_commands.h"
#include "kptool/kptool_info_json.h"

#include "document/kp_document.h"
#include "document/kp_reader.h"

#include <iostream>

namespace kptool {

// Reads the file into a document and prints its facts from there, so a failed read leaves standard
// output empty. With --json the whole answer comes from printInfoJson and the plain lines are
// skipped.
int info(const Args& args) {
    const bool json = args.has("--json");
    const std::string& path = args[0];
    kp::KpDocument doc;
    kp::KpVariant variant{};
    const kp::Status s = kp::readKpFile(path, doc, &variant);
    if (!s.ok())
        return fileError(path, s);
    if (json) {
        printInfoJson(std::cout, doc, variant);
        return 0;
    }
    std::cout << "variant: " << (variant == kp::KpVariant::Brix ? "brix" : "official") << '\n'
              << "terrain-type: " << std::uint32_t(doc.terrainType) << '\n'
              << "tiles: " << doc.tileCount() << '\n'
              << "terrains: " << doc.terrainCount() << '\n';
    for (int i = 0; i < doc.terrainCount(); ++i) {
        const kp::Terrain& t = doc.terrains[std::size_t(i)];
        // The casts make the sizes print as numbers; a byte-sized integer would be streamed as a
        // character.
        std::cout << "terrain " << i << ": " << int(t.width) << 'x' << int(t.height) << '\n';
    }
    return 0;
}

} // namespace kptool
