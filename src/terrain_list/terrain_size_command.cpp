#include "terrain_list/terrain_size_command.h"

namespace kp {

bool runTerrainSize(KpDocument& doc, const TerrainSelection& selection, Prompts& prompts) {
    if (!selection.hasCurrent(doc)) {
        prompts.beep();
        return false;
    }
    const Terrain& terrain = doc.terrains[std::size_t(selection.current)];
    const std::optional<TerrainSize> size =
        prompts.askTerrainSize({terrain.width, terrain.height, ResizeAnchor::NorthWest});
    return size && resizeTerrain(doc, selection.current, *size);
}

} // namespace kp
