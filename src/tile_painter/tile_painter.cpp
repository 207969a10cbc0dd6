/*
 * Turns a palette into opaque screen colours; any table entries past its end stay 0.
 */
#include "tile_painter/tile_painter.h"

namespace kp {

ColourTable colourTable(const Palette& palette) {
    ColourTable table{};
    for (std::size_t i = 0; i < palette.size(); ++i)
        table[i] = qRgb(palette[i].red, palette[i].green, palette[i].blue);
    return table;
}

} // namespace kp
