#pragma once

// A paste waiting to be placed: it follows the pointer over the canvas until a click places it.

#include "canvas/canvas_mapping.h"
#include "clipboard/cell_clip.h"
#include "document/selection_mask.h"

#include <QImage>
#include <QPoint>

#include <optional>

namespace kp {

// Cells lifted out of a terrain into a floating paste: they are emptied, as a cut empties them, only
// when the paste is placed, in the same step; a paste dropped instead leaves them where they were.
struct LiftedCells {
    int terrain = -1;
    SelectionMask cells{0, 0}; // the terrain's size
    // The terrain's ground layer as it was lifted from, so that a terrain moved, deleted or changed in
    // the meantime is not emptied by mistake (see SharedVector::block).
    const void* ground = nullptr;
};

struct FloatingPaste {
    CellClip clip;
    QImage picture; // the copy as it shows, see clipPicture
    QPoint cell;    // the terrain cell under the copy's top-left cell
    // Placed or cancelled by a press; the release that follows belongs to it too.
    bool finished = false;
    std::optional<LiftedCells> lifted;

    static FloatingPaste of(CellClip clip, QPoint cell);
};

// The outline's colour.
constexpr QRgb kFloatingPasteOutline = 0xFFFF0000;

// Draws the paste's picture over the canvas, zoomed as the canvas is, with its top-left cell on the
// paste's cell, and a red outline around its rectangle.
void drawFloatingPaste(QImage& canvas, const CanvasMapping& map, const FloatingPaste& paste);

} // namespace kp
