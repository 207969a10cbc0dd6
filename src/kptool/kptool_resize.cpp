// kptool resize -o OUT [--anchor nw|n|ne|w|c|e|sw|s|se] FILE TERRAIN WIDTH HEIGHT: the editor's
// "Terrain size...".

#include "kptool/kptool_commands.h"
#include "kptool/kptool_rewrite.h"

#include "document/terrain_resize.h"

#include <string>

namespace kptool {

int resize(const Args& args) {
    // The parser let through only the names and numbers this knows.
    const kp::ResizeAnchor anchor = *kp::resizeAnchorNamed(args.value("--anchor", "nw"));
    const long long width = numberValue(args[2]), height = numberValue(args[3]);
    return rewriteKpUnless(args[0], args.value("-o"), [&](kp::KpDocument& doc) -> std::string {
        const int terrain = terrainNamed(doc, args[1]);
        if (terrain < 0)
            return noTerrain(doc, args[1]);
        if (width < 1 || width > kp::kMaxTerrainSide || height < 1 || height > kp::kMaxTerrainSide)
            return "a terrain is 1 to " + std::to_string(kp::kMaxTerrainSide) + " cells each way, not " +
                   args[2] + " x " + args[3];
        // The same size changes nothing, and the file is written as it was read.
        kp::resizeTerrain(doc, terrain, {int(width), int(height), anchor});
        return {};
    });
}

} // namespace kptool
