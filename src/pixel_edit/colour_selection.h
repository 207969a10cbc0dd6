#pragma once

#include "document/bitmap_info.h"

#include <QPoint>
#include <QPointF>
#include <QRgb>

namespace kp {

constexpr int kMinPenWidth = 1;
constexpr int kMaxPenWidth = 100;
// The palette grid: 16 x 16 swatches of 4 x 4 pixels, entry 0 at the top left.
constexpr int kGridColumns = 16;
constexpr int kSwatchSide = 4;

// The two colours the drawing tools paint with, as palette indices (their colours are read from the
// palette each time they are used), and the pen width of the wide tools.
struct ColourSelection {
    int drawIndex = 0;
    int secondaryIndex = 0;
    int penWidth = kMinPenWidth;
};

// Which colour a press, move or release over the grid picks: the draw colour with the left button
// alone, the secondary colour with the right button alone, none otherwise (buttons as the canvas counts
// them: left 1, right 2, middle 4).
enum class PickTarget { None, Draw, Secondary };
PickTarget pickTarget(int buttons);

// The palette entry of the grid cell under a grid pixel; past the grid's edges, the edge cell.
int paletteGridEntry(QPointF pos);

// The top-left grid pixel of an entry's cell, where its marker goes.
QPoint paletteGridCell(int entry);

// The screen colour of a palette entry (its red, green and blue).
QRgb paletteColour(const Palette& palette, int entry);

} // namespace kp
