/*
 * Joins the size prompt to the resize of the current terrain.
 */
#include "terrain_list/terrain_size_command.h"

namespace kp {

bool runTerrainSize(KpDocument& doc, const TerrainSelection& selection, Prompts& prompts,
                    ResizeAnchor& anchor) {
    if (!selection.hasCurrent(doc)) {
        prompts.beep();
        return false;
    }
    const Terrain& terrain = doc.terrains[std::size_t(selection.current)];
    const std::optional<TerrainSize> size = prompts.askTerrainSize({terrain.width, terrain.height, anchor});
    if (!size)
        return false;
    // Reached only after OK, so cancelling keeps the former anchor; stored before resizing,
    // whatever that returns.
    anchor = size->anchor;
    return resizeTerrain(doc, selection.current, *size);
}

} // namespace kp
