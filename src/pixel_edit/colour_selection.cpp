/*
 * Maps mouse buttons to the colour they pick, and converts between grid pixels, palette entries
 * and screen colours, clamping positions and looked-up entries into range.
 */
#include "pixel_edit/colour_selection.h"

#include <algorithm>
#include <cmath>

namespace kp {

PickTarget pickTarget(int buttons) {
    if (buttons == 1)
        return PickTarget::Draw;
    if (buttons == 2)
        return PickTarget::Secondary;
    return PickTarget::None;
}

int paletteGridEntry(QPointF pos) {
    // Whole pixels first, then a division that truncates toward zero, then the grid's edges.
    const auto cell = [](double v) {
        // At 15.6 the position rounds to 16 and gives cell 4; 70 would give 17 and is held at 15.
        return std::clamp(int(std::lround(v)) / kSwatchSide, 0, kGridColumns - 1);
    };
    return cell(pos.x()) + cell(pos.y()) * kGridColumns;
}

QPoint paletteGridCell(int entry) {
    return {entry % kGridColumns * kSwatchSide, entry / kGridColumns * kSwatchSide};
}

QRgb paletteColour(const Palette& palette, int entry) {
    const PaletteEntry& e = palette[std::size_t(std::clamp(entry, 0, 255))];
    return qRgb(e.red, e.green, e.blue);
}

} // namespace kp
