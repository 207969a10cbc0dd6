#pragma once

#include "canvas/block_selection.h"
#include "canvas/canvas_mapping.h"
#include "canvas/cell_picture_cache.h"
#include "document/kp_document.h"
#include "canvas/view_state.h"

#include <QImage>
#include <QRgb>

#include <cstdint>
#include <vector>

namespace kp {

// The attribute strip: icon k is the 32 x 32 square at x = 32k; value 0 and values past the last icon
// draw nothing.
constexpr int kAttributeIconCount = 36;
// Pixels of this exact colour in the attribute icons are see-through.
constexpr QRgb kAttributeKeyColor = 0xFF660000; // red 102, green 0, blue 0
constexpr QRgb kGridColor = 0xFF000000;

// Everything one canvas redraw reads.
struct CanvasScene {
    const KpDocument& document;
    int current = 0; // at or beyond the terrain count: no terrain is drawn
    int h = 0;       // scroll values, in steps of 32 canvas pixels (the first visible cell at 1x)
    int v = 0;
    LayerToggles layers;
    const QImage& attributeStrip; // 1152 x 32

    // Block mode: the selection whose marks go over the cells and the grid; null in the other modes.
    const BlockSelection* blockSelection = nullptr;

    // Pixel editing: while set, the canvas shows this picture (Format_RGB32) with its pixel
    // (32h, 32v) / zoom at the canvas origin, and the grid, in place of the terrain's layers.
    const QImage* pixelBuffer = nullptr;

    // Each terrain pixel is drawn as a zoom x zoom square; one of kZoomLevels.
    int zoom = 1;

    // Finished cell pictures kept between redraws (the editor's); null composes every cell afresh. The
    // picture is the same either way.
    CellPictureCache* cellCache = nullptr;

    // Attribute mode's "Mark odd attributes": one flag a cell of the current terrain, row by row; the
    // flagged cells are outlined over the grid. Null marks nothing.
    const std::vector<std::uint8_t>* oddCells = nullptr;

    CanvasMapping mapping() const { return {h, v, zoom}; }
};

// Recomposes the whole canvas into target, whose size is the canvas size (Format_RGB32; any other
// format is replaced by a fresh image of that size). In order: the background, the visible cells
// (ground, top keyed by kEmptyColor, attribute icon keyed by kAttributeKeyColor) or the pixel-edit
// picture, the grid, and in block mode the selection marks, all at the scene's zoom. It works one
// scanline at a time, so the canvas goes through the cache once however many layers are on, and only
// the visible part of the terrain is ever looked at.
void renderCanvas(QImage& target, const CanvasScene& scene);

} // namespace kp
