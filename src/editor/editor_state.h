#pragma once

#include "canvas/block_selection.h"
#include "document/kp_document.h"
#include "terrain_list/list_geometry.h"
#include "pixel_edit/pixel_edit_state.h"
#include "canvas/view_state.h"

namespace kp {

// Everything the editor knows besides what its controls hold (scroll values live in the scroll bars).
struct EditorState {
    KpDocument doc;
    TerrainSelection selection;
    ListGeometry list;
    LayerToggles layers;
    int zoom = 1; // one of kZoomLevels; it stays across terrains and documents
    EditMode editMode = EditMode::Ground;
    // Pixel editing: the flag the ApplyFirstGuard reads, and the picture, tools and colours.
    bool pixelEditing = false; // on while a layer's pixels are being edited
    PixelEditState pixelEdit;
    int splitterLeft = kInitialSplitterLeft;
    float splitterGrabOffset = 0;

    // Block mode and attribute mode: the cell selection, and the attribute value that left drags paint.
    BlockSelection blocks;
    int attribute = 0;

    static constexpr int kInitialSplitterLeft = 216;
};

} // namespace kp
