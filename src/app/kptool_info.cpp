// kptool info FILE: what a KP file holds, in plain lines.

#include "kptool_commands.h"

#include "kp_document.h"
#include "kp_reader.h"

#include <iostream>

namespace kptool {

// Here argv starts at FILE itself rather than at a program name, so exactly one word is accepted
// and argv[0] is the path.
int info(int argc, char** argv) {
    if (argc != 1)
        return usageError("info");
    const std::string path = argv[0];
    kp::KpDocument doc;
    kp::KpVariant variant{};
    const kp::Status s = kp::readKpFile(path, doc, &variant);
    if (!s.ok())
        return fileError(path, s);
    // Every variant other than Brix is printed as official.
    std::cout << "variant: " << (variant == kp::KpVariant::Brix ? "brix" : "official") << '\n'
              << "terrain-type: " << std::uint32_t(doc.terrainType) << '\n'
              << "tiles: " << doc.tileCount() << '\n'
              << "terrains: " << doc.terrainCount() << '\n';
    for (int i = 0; i < doc.terrainCount(); ++i) {
        const kp::Terrain& t = doc.terrains[std::size_t(i)];
        // The int casts make the sizes print as decimal numbers even if the fields are byte-sized,
        // which a stream would write as characters.
        std::cout << "terrain " << i << ": " << int(t.width) << 'x' << int(t.height) << '\n';
    }
    return 0;
}

} // namespace kptool
