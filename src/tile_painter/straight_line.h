#pragma once

#include <cstdlib>

namespace kp {

// Every point of the straight way from (x0, y0) to (x1, y1), both ends included, in order, each a step
// to one of the last one's eight neighbours (Bresenham): the pixels of a one-pixel line, and the cells a
// fast drag passes over.
template <typename Visit> void forEachPointOnLine(int x0, int y0, int x1, int y1, Visit&& visit) {
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    int x = x0;
    int y = y0;
    for (;;) {
        visit(x, y);
        if (x == x1 && y == y1)
            return;
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
}

} // namespace kp
