// kptool transform -o OUT FILE TERRAIN flip-h|flip-v|rotate-cw|rotate-ccw|rotate-180: the editor's flip
// or turn of a whole terrain in block mode.

#include "kptool/kptool_commands.h"
#include "kptool/kptool_rewrite.h"

#include "document/terrain_transform.h"

#include <string>

namespace kptool {

int transform(const Args& args) {
    // The parser let through only the names this knows.
    const kp::CellTransform how = *kp::cellTransformNamed(args[2]);
    return rewriteKpUnless(args[0], args.value("-o"), [&](kp::KpDocument& doc) -> std::string {
        const int terrain = terrainNamed(doc, args[1]);
        if (terrain < 0)
            return noTerrain(doc, args[1]);
        const kp::TransformResult result = kp::transformTerrain(doc, terrain, how);
        if (result.status == kp::TransformStatus::TooManyTiles)
            return "the result would need " + std::to_string(result.tilesNeeded) +
                   " tiles, but a KP file holds at most " + std::to_string(kp::kMaxTileCount);
        return {};
    });
}

} // namespace kptool
