#pragma once

#include "document/kp_document.h"
#include "prompts/prompts.h"

namespace kp {

// "Terrain size..." (`cmdTerrainSize`, Ctrl+R): asks for the current terrain's new width, height and
// anchor, starting from its own size and anchor (the one last chosen), and resizes it (see
// resizeTerrain); OK keeps the chosen anchor in anchor. True when the document changed; without a
// current terrain it only beeps.
bool runTerrainSize(KpDocument& doc, const TerrainSelection& selection, Prompts& prompts,
                    ResizeAnchor& anchor);

} // namespace kp
