#pragma once

#include "document/kp_document.h"
#include "pixel_edit/pixel_edit_buffer.h"

namespace kp {

// The layer whose pixels are edited.
enum class EditedLayer { Ground, Top };

// Entering: sizes the buffer to the terrain (32 pixels per cell) and draws the layer's tiles into it
// opaquely through the palette (reserved bytes ignored); cells without a tile, or naming a tile that
// does not exist, stay kEmptyColor. False when there is no memory for the picture.
bool drawLayerIntoBuffer(PixelEditBuffer& buffer, const KpDocument& doc, int terrain, EditedLayer layer);

// Whether the buffer still shows the layer exactly as drawLayerIntoBuffer drew it: nothing would be lost
// by leaving without Apply.
bool bufferShowsLayer(const PixelEditBuffer& buffer, const KpDocument& doc, int terrain, EditedLayer layer);

struct FoldBackResult {
    bool applied = false;
    int tilesNeeded = 0; // tiles the document holds afterwards (or would have held, when refused)
};

// Apply: folds the buffer back into the layer and compacts the tile bank. A block of nothing but
// kEmptyColor empties its cell; a block that differs from its cell's tile (compared through the palette,
// an entry with a reserved byte other than 0 equalling no colour) gets a new tile after every old tile
// that is still used, in cell order; other cells keep their tiles. When the result would need more than
// kMaxTileCount tiles nothing changes and applied is false. The buffer must be the terrain's size.
FoldBackResult foldBackBuffer(KpDocument& doc, int terrain, EditedLayer layer, const PixelEditBuffer& buffer);

} // namespace kp
