#pragma once

// Where a cell's centre is, for tests that click and drag on the canvas: cells are 32 pixels a side at
// 100%, and the canvas shows the cell at its top-left corner in its top-left corner.

#include <QPoint>

namespace kptest {

// The centre of cell (column, row) in the canvas's own pixels, at the given zoom.
inline QPoint centre(int column, int row, int zoom = 1) {
    return {32 * zoom * column + 16, 32 * zoom * row + 16};
}

// The same on the screen, for a canvas whose top-left corner is at canvas (100%).
inline QPoint cellCentre(QPoint canvas, int column, int row) {
    return canvas + centre(column, row);
}

} // namespace kptest
