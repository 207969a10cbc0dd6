// kptool transform -o OUT FILE TERRAIN flip-h|flip-v|rotate-cw|rotate-ccw|rotate-180: the editor's flip
// or turn of a whole terrain in block mode.

#include "kptool/kptool_commands.h"
#include "kptool/kptool_rewrite.h"

#include "document/terrain_transform.h"

#include <optional>
#include <string>
#include <vector>

namespace kptool {

int transform(int argc, char** argv) {
    std::string out;
    std::vector<std::string> positional;
    for (int i = 0; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "-o" && i + 1 < argc)
            out = argv[++i];
        else if (word.size() > 1 && word[0] == '-')
            return usageError("transform");
        else
            positional.push_back(word);
    }
    if (out.empty() || positional.size() != 3)
        return usageError("transform");
    const std::optional<kp::CellTransform> how = kp::cellTransformNamed(positional[2]);
    if (!how)
        return usageError("transform");
    return rewriteKpUnless(positional[0], out, [&](kp::KpDocument& doc) -> std::string {
        const int terrain = terrainNamed(doc, positional[1]);
        if (terrain < 0)
            return noTerrain(doc, positional[1]);
        const kp::TransformResult result = kp::transformTerrain(doc, terrain, *how);
        if (result.status == kp::TransformStatus::TooManyTiles)
            return "the result would need " + std::to_string(result.tilesNeeded) +
                   " tiles, but a KP file holds at most " + std::to_string(kp::kMaxTileCount);
        return {};
    });
}

} // namespace kptool
