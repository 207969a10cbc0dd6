#pragma once

// The flips and turns of block mode (the keys X, Y, Z and Shift+Z and the four buttons of the "Edit
// Blocks" frame): on the floating paste, on the selected cells, or on the whole terrain.

#include "canvas/block_selection.h"
#include "clipboard/floating_paste_tool.h"
#include "document/document_step.h"
#include "document/kp_document.h"
#include "document/terrain_transform.h"
#include "prompts/prompts.h"

namespace kp {

enum class BlockTransformResult {
    Nothing,            // no terrain is current
    PasteTransformed,   // the floating paste turned where it floats
    SelectionLifted,    // the selected cells float, transformed, waiting for a click
    TerrainTransformed, // the whole terrain turned, as one step
    Refused,            // the terrain would need too many tiles; the user was told, nothing changed
};

// What a transform works on, first that applies: the floating paste; else the selected cells of the
// current terrain, lifted into a floating paste over their bounding rectangle (their place is emptied
// only when the paste is placed, in the step that places it) and deselected; else the whole current
// terrain, as one step (a quarter turn swaps its width and height). Each changes both tile layers and
// the attributes together.
BlockTransformResult transformInBlockMode(CellTransform transform, FloatingPasteTool& paste, KpDocument& doc,
                                          const TerrainSelection& terrains, BlockSelection& blocks,
                                          StepScope& steps, Prompts& prompts);

} // namespace kp
