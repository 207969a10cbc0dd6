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

// It holds the copied cells only, their tiles as indices: what it shows is drawn from them as the canvas
// is drawn, so a floating paste costs what its cells are, whatever its size.
struct FloatingPaste {
    CellClip clip;
    QPoint cell; // the terrain cell under the copy's top-left cell
    // Placed or cancelled by a press; the release that follows belongs to it too.
    bool finished = false;
    std::optional<LiftedCells> lifted;

    static FloatingPaste of(CellClip clip, QPoint cell);
    // The copy's size in terrain pixels.
    QSize pixelSize() const;
};

// The outline's colour.
constexpr QRgb kFloatingPasteOutline = 0xFFFF0000;

// Draws the paste over the canvas (Format_RGB32) as clipPicture shows it, zoomed as the canvas is, with
// its top-left cell on the paste's cell, and a red outline around its rectangle. Cells not selected and
// empty cells leave the canvas as it is.
void drawFloatingPaste(QImage& canvas, const CanvasMapping& map, const FloatingPaste& paste);

} // namespace kp
