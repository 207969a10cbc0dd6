#pragma once

// A paste waiting to be placed: it follows the pointer over the canvas until a click places it.

#include "canvas/canvas_mapping.h"
#include "clipboard/cell_clip.h"

#include <QImage>
#include <QPoint>

namespace kp {

struct FloatingPaste {
    CellClip clip;
    QImage picture; // the copy as it shows, see clipPicture
    QPoint cell;    // the terrain cell under the copy's top-left cell
    // Placed or cancelled by a press; the release that follows belongs to it too.
    bool finished = false;

    static FloatingPaste of(CellClip clip, QPoint cell);
};

// The outline's colour.
constexpr QRgb kFloatingPasteOutline = 0xFFFF0000;

// Draws the paste's picture over the canvas, zoomed as the canvas is, with its top-left cell on the
// paste's cell, and a red outline around its rectangle.
void drawFloatingPaste(QImage& canvas, const CanvasMapping& map, const FloatingPaste& paste);

} // namespace kp
